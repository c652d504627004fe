#pragma once
// WebImage: a UI image that shows a picture from a URL, or decodes a GIF off the main thread and plays it frame
// by frame (frames arrive on the main thread one by one). A frame delay of 1/60 s or less plays at 0.1 s.
// Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sprite.h"
#include "platform/vendor/GifDecoder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Image;
}

namespace game {

class WebImage final : public plat::Behaviour {
public:
    struct GifTexture {
        plat::SpritePtr sprite;
        std::shared_ptr<const plat::ImagePixels> pixels;
        float delay = 0.0f;
    };

    bool ignoreTimeScale = false;
    int loopCount = 0;
    int width = 0;
    int height = 0;

    void SetUrl(const std::string& url, bool needSetNativeSize);
    void SetUrl(const std::string& url, float preferredWidth, float preferredHeight);
    void Pause() { m_playing = false; }
    void Resume() { m_playing = !gifTextures.empty(); }
    void Stop();
    void ClearBytes() { m_bytes.reset(); }
    void Clear(bool clearBytes, bool clearCallbacks);
    float playbackSpeed() const { return m_speed; }
    void SetPlaybackSpeed(float speed);
    // The delay of the frame shown (0.1 s when none is decoded or it is 1/60 s or less).
    float interval() const;
    void AddExtraImage(plat::Image* image);

    bool playing() const { return m_playing; }
    int spriteIndex() const { return m_spriteIndex; }
    size_t frameCount() const { return gifTextures.size(); }
    const std::string& currentUrl() const { return m_url; }
    bool decodeFinished() const { return m_decodeDone; }

    void Update() override;
    bool NeedsEveryFrame() const override { return m_playing; }
    void OnDestroy() override;

private:
    double Now() const;
    void ApplySize(const plat::SpritePtr& sprite);
    void StartDecoding(std::shared_ptr<const std::vector<uint8_t>> bytes);
    void ShowFrame();

    std::vector<GifTexture> gifTextures;
    int m_spriteIndex = 0;
    double nextFrameTime = 0.0;
    float m_speed = 1.0f;
    bool m_playing = false;
    bool m_nativeSize = false;
    std::optional<std::pair<float, float>> m_preferred;
    std::string m_url;
    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
    std::shared_ptr<plat::GifDecoder> m_decoder;
    bool m_decodeDone = false;
    std::vector<plat::Ref<plat::Image>> m_extra;
};

} // namespace game
