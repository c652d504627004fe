/*
 * Runs two separate queues, one for pictures and one for GIFs, each with a working flag that lets
 * a single job run at a time. A job takes the URL at the front of its list, gets the bytes through
 * Fetch, and ends in a handler that clears the flag, answers the matching tasks and starts the
 * next job. Pictures are also decoded, kept as sprites in imageCache and written to disk as PNG,
 * while GIF bytes are handed on undecoded. Both handlers must run on failure too, or their queue
 * would stay blocked.
 */
#include "web/WebImageManager.h"

#include "framework/GameLogger.h"
#include "platform/codec/Codec.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Files.h"
#include "platform/sys/Paths.h"
#include "platform/vendor/WebView.h"

#include <cstdio>
#include <span>

namespace game {

namespace {

constexpr const char* kFilePrefix = "file://";

// Tells a request made without a context, which is always answered, from one whose object has
// since gone. An object with its destruction pending already counts as gone.
bool Alive(bool hasContext, const plat::Ref<plat::GameObject>& context) {
    if (!hasContext) return true;
    const auto* obj = context.Get();
    return obj != nullptr && !obj->IsDestroyRequested();
}

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

} // namespace

// The Ref yields null once the manager has been destroyed, so the next call builds a new one with
// empty queues and caches.
WebImageManager& WebImageManager::Instance() {
    if (auto* existing = s_instance.Get()) return *existing;
    auto* obj = plat::GameObject::Create("[WebImageManager]");
    plat::DontDestroyOnLoad(obj);
    auto* manager = obj->AddComponent<WebImageManager>();
    s_instance = plat::Ref<WebImageManager>(manager);
    return *manager;
}

void WebImageManager::Reset() {
    if (auto* existing = s_instance.Get()) plat::Destroy(existing->gameObject());
    s_instance = {};
}

std::string WebImageManager::ImageCachePath() const { return plat::Paths::PersistentDataPath() + "/ImageCache"; }

// The hash gives 32 hex digits for a URL of any length, so slashes and query characters never
// reach the file name.
std::string WebImageManager::PicturePath(const std::string& url) const {
    return ImageCachePath() + "/" + plat::codec::Md5Hex(url) + ".png";
}

std::string WebImageManager::GifPath(const std::string& url) const {
    return plat::Paths::PersistentDataPath() + "/" + plat::codec::Md5Hex(url) + ".bat";
}

std::shared_ptr<const plat::ImagePixels> WebImageManager::PixelsOf(const plat::SpritePtr& sprite) const {
    const auto it = m_textures.find(sprite.get());
    return it == m_textures.end() ? nullptr : it->second;
}

size_t WebImageManager::cachedBytes() const {
    size_t total = 0;
    for (const auto& [url, entry] : imageCache) total += entry.pixels ? entry.pixels->ByteSize() : 0;
    return total;
}

// An empty URL is answered at once with null, inside this call. A download that fails gets no
// callback at all, so callers cannot wait for one as an error signal.
void WebImageManager::LoadImage(const std::string& url, ImageCallback callback, plat::GameObject* context) {
    if (url.empty()) {
        if (callback) callback(nullptr);
        return;
    }
    Task task;
    task.original = url;
    task.Url = url;
    // A picture on disk loads from its cache file; one only in memory is answered from memory by the queue.
    if (plat::FileExists(PicturePath(url))) task.Url = kFilePrefix + PicturePath(url);
    task.callback = std::move(callback);
    task.context = plat::Ref<plat::GameObject>(context);
    task.hasContext = context != nullptr;
    taskList.push_back(std::move(task));
    StartImageQueue();
}

// Hands over the bytes, or nullopt on failure. It checks that the manager still exists before
// calling done, which is why the queue code can capture a plain this in the callbacks it passes
// in.
void WebImageManager::Fetch(const std::string& url, std::function<void(std::optional<std::string>)> done) {
    plat::Ref<WebImageManager> self(this);
    if (url.rfind(kFilePrefix, 0) == 0) {
        auto bytes = plat::ReadFile(url.substr(7), kMaxDownloadBytes);
        plat::MainThreadQueue::Enqueue([self, done = std::move(done), bytes = std::move(bytes)]() mutable {
            if (self.Get()) done(std::move(bytes));
        });
        return;
    }
    // Counts network requests for pictures and GIFs, failed ones included; reads from disk return
    // above and are not counted.
    ++m_downloads;
    plat::HttpRequest request;
    request.url = url;
    request.headers.emplace_back("User-Agent", plat::WebView::UserAgent());
    request.timeoutMs = 30'000;
    plat::HttpClient::Send(std::move(request), [self, url, done = std::move(done)](plat::HttpResponse response) {
        if (!self.Get()) return;
        // The cap is 8 * 1024 * 1024 = 8388608 bytes: a body of exactly that size passes, one byte
        // more is treated as a failure.
        if (response.status != 200 || response.body.size() > kMaxDownloadBytes) {
            GameLogger::LogError("web download failed: " + url + " (status " + std::to_string(response.status) +
                                 (response.errorText.empty() ? "" : ", " + response.errorText) + ")");
            done(std::nullopt);
            return;
        }
        done(std::move(response.body));
    });
}

void WebImageManager::StartImageQueue() {
    if (m_working || taskList.empty()) return;
    m_working = true;
    const std::string url = taskList.front().Url;
    // A sprite already in memory still takes the queued route, with no bytes, so its callback also
    // arrives after LoadImage has returned. OnImageDownloaded then finds the sprite under the same
    // key.
    if (imageCache.count(url) != 0) {
        plat::Ref<WebImageManager> self(this);
        plat::MainThreadQueue::Enqueue([self, url] {
            if (auto* me = self.Get()) me->OnImageDownloaded(url, std::nullopt);
        });
        return;
    }
    Fetch(url, [this, url](std::optional<std::string> bytes) { OnImageDownloaded(url, std::move(bytes)); });
}

// m_textures is keyed by the sprite's address, so the sprite has to outlive its entry. The
// imageCache entry the caller makes right afterwards holds it; dropping one without the other
// would let a new sprite at a reused address find old pixels.
WebImageManager::Cached WebImageManager::MakeSprite(const std::string& url, plat::ImagePixels pixels) {
    auto shared = std::make_shared<const plat::ImagePixels>(std::move(pixels));
    auto sprite = plat::Sprite::Create(url, static_cast<float>(shared->width), static_cast<float>(shared->height));
    sprite->texture = "web:" + plat::codec::Md5Hex(url);
    sprite->pivot = {0.5f, 0.5f};
    plat::SpritePtr constSprite = sprite;
    m_textures[constSprite.get()] = shared;
    return {constSprite, shared};
}

void WebImageManager::OnImageDownloaded(const std::string& u, std::optional<std::string> bytes) {
    // Cleared first, because the retry further down and callbacks that call LoadImage both need to
    // be able to start the queue.
    m_working = false;
    plat::SpritePtr sprite;
    if (const auto it = imageCache.find(u); it != imageCache.end()) {
        sprite = it->second.sprite;
    } else {
        const bool cacheFile = u.rfind(std::string(kFilePrefix) + ImageCachePath() + "/", 0) == 0;
        std::string error;
        auto pixels = bytes ? plat::DecodePicture(Bytes(*bytes), error) : std::nullopt;
        if (bytes && !pixels) GameLogger::LogError("web picture cannot be decoded: " + u + " (" + error + ")");
        if (!pixels && cacheFile) {
            // A damaged or vanished cache file: drop it and fetch the original address for the waiting tasks.
            std::remove(u.substr(7).c_str());
            // The waiting tasks now carry the original address, so the next round goes to the
            // network. If that fails as well, the tasks are dropped rather than retried.
            for (auto& t : taskList)
                if (t.Url == u) t.Url = t.original;
            StartImageQueue();
            return;
        }
        if (pixels) {
            std::vector<uint8_t> png;
            // Encoding has to come before MakeSprite, which moves the pixels away. A picture read
            // from its cache file is not written back.
            if (!cacheFile) png = plat::EncodePng(*pixels);
            auto cached = MakeSprite(u, std::move(*pixels));
            sprite = cached.sprite;
            imageCache.emplace(u, cached);
            if (!png.empty()) {
                plat::EnsureDirectory(ImageCachePath());
                if (!plat::WriteFileAtomic(PicturePath(u), std::string_view(reinterpret_cast<const char*>(png.data()),
                                                                           png.size())))
                    GameLogger::LogError("web picture cache cannot be written for " + u);
            }
        }
    }
    // Every task of this URL, from the latest to the oldest; a failure answers nobody and drops them.
    std::vector<Task> answered;
    // Matching tasks are moved out of the list before any callback runs, since a callback may add
    // tasks and so invalidate the iterators.
    for (auto it = taskList.end(); it != taskList.begin();) {
        --it;
        if (it->Url != u) continue;
        answered.push_back(std::move(*it));
        it = taskList.erase(it);
    }
    for (auto& t : answered)
        if (sprite && t.callback && Alive(t.hasContext, t.context)) t.callback(sprite);
    // Does nothing if a callback above has already started the next job.
    StartImageQueue();
}

void WebImageManager::LoadGif(const std::string& url, GifCallback callback, plat::GameObject* context) {
    GifTask task;
    task.Url = url;
    task.callback = std::move(callback);
    task.context = plat::Ref<plat::GameObject>(context);
    task.hasContext = context != nullptr;
    gifTaskList.push_back(std::move(task));
    StartGifQueue();
}

// Unlike for pictures, the choice between disk and network is made when the job starts, not when
// the request is queued. Tasks therefore keep the address asked for, and OnGifFetched matches on
// that.
void WebImageManager::StartGifQueue() {
    if (gifWorking || gifTaskList.empty()) return;
    gifWorking = true;
    const std::string url = gifTaskList.front().Url;
    const std::string path = GifPath(url);
    const bool cached = plat::FileExists(path);
    Fetch(cached ? kFilePrefix + path : url, [this, url, path, cached](std::optional<std::string> bytes) {
        std::shared_ptr<const std::vector<uint8_t>> data;
        if (bytes) {
            if (!cached && !plat::WriteFileAtomic(path, *bytes))
                GameLogger::LogError("web GIF cache cannot be written for " + url);
            data = std::make_shared<const std::vector<uint8_t>>(bytes->begin(), bytes->end());
        }
        // Called with null data after a failure too, so that the flag is cleared and the waiting
        // tasks are removed.
        OnGifFetched(url, std::move(data));
    });
}

void WebImageManager::OnGifFetched(const std::string& u, std::shared_ptr<const std::vector<uint8_t>> bytes) {
    gifWorking = false;
    std::vector<GifTask> answered;
    for (auto it = gifTaskList.end(); it != gifTaskList.begin();) {
        --it;
        if (it->Url != u) continue;
        answered.push_back(std::move(*it));
        it = gifTaskList.erase(it);
    }
    // The tasks answered here share one buffer of bytes, which is const so that no receiver can
    // change it for the others.
    for (auto& t : answered)
        if (bytes && t.callback && Alive(t.hasContext, t.context)) t.callback(bytes);
    StartGifQueue();
}

} // namespace game
