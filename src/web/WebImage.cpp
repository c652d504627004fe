/*
 * Puts the content of a URL on screen along one of two paths, chosen by how the URL ends. A still
 * picture goes from the manager's callback to the Image and then through the size rule. A GIF goes
 * from its bytes to the decoder, whose frames collect in gifTextures while Update already steps
 * through them against nextFrameTime. The callbacks hold a Ref to the component and do nothing
 * once it is gone. m_spriteIndex must stay inside gifTextures, since the playback code indexes
 * with it.
 */
#include "web/WebImage.h"

#include "framework/GameLogger.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "web/WebImageManager.h"

#include <algorithm>

namespace game {

namespace {

// Exact, case-sensitive match on the last four characters: "a.gif" is decoded as an animation,
// "a.gif?v=2" is loaded as a still picture.
bool EndsWithGif(const std::string& url) {
    return url.size() >= 4 && url.compare(url.size() - 4, 4, ".gif") == 0;
}

} // namespace

void WebImage::SetUrl(const std::string& url, float preferredWidth, float preferredHeight) {
    m_preferred = std::make_pair(preferredWidth, preferredHeight);
    SetUrl(url, false);
}

void WebImage::SetUrl(const std::string& url, bool needSetNativeSize) {
    if (url.empty()) return;
    m_nativeSize = needSetNativeSize;
    plat::Ref<WebImage> self(this);
    auto& manager = WebImageManager::Instance();
    if (!EndsWithGif(url)) {
        manager.LoadImage(
            url,
            [self](plat::SpritePtr sprite) {
                auto* me = self.Get();
                if (me == nullptr || !sprite) return;
                if (auto* image = me->GetComponent<plat::Image>()) image->SetSprite(sprite);
                me->ApplySize(sprite);
            },
            gameObject());
    } else if (url == m_url) {
        // A GIF already asked for is not loaded again. Resume plays on from the current frame, and
        // leaves playback off while no frame is decoded.
        Resume();
    } else {
        manager.LoadGif(
            url,
            [self](std::shared_ptr<const std::vector<uint8_t>> bytes) {
                if (auto* me = self.Get()) me->StartDecoding(std::move(bytes));
            },
            gameObject());
    }
    m_url = url;
}

// A 200x100 sprite in a 100x100 box has ratio 2 against 1, so the width is the limit and the size
// becomes 100x50; a 100x200 sprite becomes 50x100. A stored box outranks the native-size flag, and
// with neither the rect keeps its size.
void WebImage::ApplySize(const plat::SpritePtr& sprite) {
    auto* rect = GetComponent<plat::RectTransform>();
    if (rect == nullptr || !sprite) return;
    const float w = sprite->rect.width, h = sprite->rect.height;
    if (m_preferred && w > 0.0f && h > 0.0f) {
        const auto [pw, ph] = *m_preferred;
        if (pw <= 0.0f || ph <= 0.0f) return;
        // Fit inside the preferred box, keeping the aspect.
        if (w / h > pw / ph)
            rect->SetSizeDelta({pw, pw * h / w});
        else
            rect->SetSizeDelta({ph * w / h, ph});
    } else if (m_nativeSize) {
        rect->SetSizeDelta({w, h});
    }
}

void WebImage::StartDecoding(std::shared_ptr<const std::vector<uint8_t>> bytes) {
    m_bytes = bytes;
    m_decodeDone = false;
    plat::Ref<WebImage> self(this);
    const std::string url = m_url;
    m_decoder = plat::GifDecoder::Start(
        std::vector<uint8_t>(bytes->begin(), bytes->end()),
        [self, url](plat::GifFrame frame) {
            auto* me = self.Get();
            if (me == nullptr) return;
            auto pixels = std::make_shared<const plat::ImagePixels>(std::move(frame.image));
            auto sprite = plat::Sprite::Create(url + "#" + std::to_string(me->gifTextures.size()),
                                               static_cast<float>(pixels->width), static_cast<float>(pixels->height));
            me->gifTextures.push_back({sprite, pixels, frame.delay});
            // The first frame starts playback while later ones are still being decoded. The index
            // is set before interval() runs, because that reads the delay at this index.
            if (me->gifTextures.size() == 1) {
                me->m_playing = true;
                me->width = pixels->width;
                me->height = pixels->height;
                me->m_spriteIndex = 0;
                me->nextFrameTime = me->Now() + me->interval() / me->m_speed;
                me->ShowFrame();
            }
            me->ApplySize(me->gifTextures.front().sprite);
        },
        [self, url](bool ok, const plat::GifInfo& info, const std::string& error) {
            auto* me = self.Get();
            if (me == nullptr) return;
            me->m_decodeDone = true;
            if (!ok) GameLogger::LogError("GIF cannot be decoded: " + url + " (" + error + ")");
            me->loopCount = info.loopCount;
            // A reported size of 0 leaves the one taken from the first frame.
            if (info.width > 0) me->width = info.width;
            if (info.height > 0) me->height = info.height;
        });
}

float WebImage::interval() const {
    if (gifTextures.empty()) return 0.1f;
    const float d = gifTextures[static_cast<size_t>(m_spriteIndex)].delay;
    return d <= 0.0166f ? 0.1f : d;
}

double WebImage::Now() const { return ignoreTimeScale ? plat::Time::unscaledTime() : plat::Time::time(); }

void WebImage::ShowFrame() {
    if (gifTextures.empty()) return;
    const auto& sprite = gifTextures[static_cast<size_t>(m_spriteIndex)].sprite;
    if (auto* image = GetComponent<plat::Image>()) image->SetSprite(sprite);
    // Dead references must go first, as the loop below dereferences each entry without a check.
    std::erase_if(m_extra, [](const plat::Ref<plat::Image>& r) { return r.Get() == nullptr; });
    for (auto& extra : m_extra) extra->SetSprite(sprite);
}

void WebImage::Update() {
    if (!m_playing || gifTextures.empty()) return;
    const double now = Now();
    const double delay = interval();
    // Carrying the lag over keeps the rhythm: at speed 1 with 0.1 s frames, a frame due at 1.00
    // but shown at 1.03 puts the next at 1.10. The cap at one delay stops a long stall from
    // building up a debt of frames to race through.
    const double lag = std::min(now - nextFrameTime, delay);
    if (lag < 0.0) return;
    m_spriteIndex = (m_spriteIndex + 1) % static_cast<int>(gifTextures.size());
    nextFrameTime = now + interval() / m_speed - lag;
    ShowFrame();
}

// Keeps the share of the current frame still to run: with a 0.1 s frame and 0.05 s left, going
// from speed 1 to 2 leaves 0.025 s. The old frame length must be taken before m_speed changes, and
// the floor of 0.01 prevents a division by zero.
void WebImage::SetPlaybackSpeed(float speed) {
    const float next = std::max(speed, 0.01f);
    const double now = Now();
    const double frame = interval() / m_speed;
    const double remaining = nextFrameTime - now;
    nextFrameTime = remaining > 0.0 && frame > 0.0 ? now + interval() / next * (remaining / frame) : now;
    m_speed = next;
}

void WebImage::Stop() {
    m_playing = false;
    m_spriteIndex = 0;
}

void WebImage::AddExtraImage(plat::Image* image) {
    if (image != nullptr) m_extra.emplace_back(image);
}

// Stop resets the index before the frames are dropped. Emptying m_url makes a later SetUrl with
// the same GIF load it again instead of resuming an empty list.
void WebImage::Clear(bool clearBytes, bool clearCallbacks) {
    Stop();
    m_url.clear();
    if (clearBytes) ClearBytes();
    if (clearCallbacks && m_decoder) {
        m_decoder->Cancel();
        m_decoder.reset();
    }
    gifTextures.clear();
}

void WebImage::OnDestroy() { Clear(true, true); }

} // namespace game
