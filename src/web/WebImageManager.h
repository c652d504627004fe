#pragma once
// WebImageManager: loads pictures and GIF files from URLs for the UI, one download at a time per kind. One
// download answers every waiting request for its URL (the latest request first); a request whose context object
// is gone is not answered. Pictures are kept in memory as sprites and on disk as PNG under ImageCachePath (named
// by the MD5 of the URL); GIFs on disk as they came. Disk files are written atomically; a cached picture that no
// longer decodes is deleted and downloaded again; downloads are capped at kMaxDownloadBytes. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sprite.h"
#include "platform/vendor/ImageCodec.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

class WebImageManager final : public plat::Behaviour {
public:
    static constexpr size_t kMaxDownloadBytes = 8u * 1024u * 1024u;
    using ImageCallback = std::function<void(plat::SpritePtr sprite)>;
    using GifCallback = std::function<void(std::shared_ptr<const std::vector<uint8_t>> bytes)>;

    static WebImageManager& Instance();
    static void Reset();

    void LoadImage(const std::string& url, ImageCallback callback, plat::GameObject* context);
    void LoadGif(const std::string& url, GifCallback callback, plat::GameObject* context);

    std::string ImageCachePath() const;
    std::string PicturePath(const std::string& url) const;
    std::string GifPath(const std::string& url) const;
    // The pixels of a sprite this manager made (the sprite's texture), or null.
    std::shared_ptr<const plat::ImagePixels> PixelsOf(const plat::SpritePtr& sprite) const;

    // Read by tests and the benchmark.
    int downloads() const { return m_downloads; }
    bool working() const { return m_working; }
    size_t cachedPictures() const { return imageCache.size(); }
    size_t cachedBytes() const;

private:
    struct Task {
        std::string Url;
        std::string original; // the address asked for (Url may be the cached file's)
        ImageCallback callback;
        plat::Ref<plat::GameObject> context;
        bool hasContext = false;
    };
    struct GifTask {
        std::string Url;
        GifCallback callback;
        plat::Ref<plat::GameObject> context;
        bool hasContext = false;
    };
    struct Cached {
        plat::SpritePtr sprite;
        std::shared_ptr<const plat::ImagePixels> pixels;
    };

    void StartImageQueue();
    void OnImageDownloaded(const std::string& url, std::optional<std::string> bytes);
    void StartGifQueue();
    void OnGifFetched(const std::string& url, std::shared_ptr<const std::vector<uint8_t>> bytes);
    void Fetch(const std::string& url, std::function<void(std::optional<std::string>)> done);
    Cached MakeSprite(const std::string& url, plat::ImagePixels pixels);

    std::vector<Task> taskList;
    bool m_working = false;
    std::map<std::string, Cached> imageCache;
    std::map<const plat::Sprite*, std::shared_ptr<const plat::ImagePixels>> m_textures;
    std::vector<GifTask> gifTaskList;
    bool gifWorking = false;
    int m_downloads = 0;

    static inline plat::Ref<WebImageManager> s_instance;
};

} // namespace game
