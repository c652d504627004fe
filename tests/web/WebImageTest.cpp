// Web pictures and GIFs: one download for two requests of one URL, a destroyed requester not answered, the
// memory and disk caches, a corrupt cached file replaced, and GIF frame timing on the clock.

#include "WebTestSupport.h"
#include "platform/codec/Codec.h"
#include "platform/sys/Files.h"
#include "platform/ui/Image.h"
#include "support/TestImages.h"
#include "web/WebImage.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using game::WebImageManager;

class LocalFiles {
public:
    LocalFiles() {
        server.Get(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            const std::string name = req.matches[1];
            if (name == "pic.png") {
                const auto png = testing_support::MakePng(12, 8);
                res.set_content(std::string(png.begin(), png.end()), "image/png");
            } else if (name == "anim.gif") {
                const auto gif = testing_support::MakeGif(4, 4, {1, 20, 30});
                res.set_content(std::string(gif.begin(), gif.end()), "image/gif");
            } else if (name == "junk.png") {
                res.set_content("not a picture", "image/png");
            } else {
                res.status = 404;
            }
        });
        server.set_keep_alive_max_count(1); // no connection outlives its reply, so stop() is quick
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~LocalFiles() {
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& name) const { return "http://127.0.0.1:" + std::to_string(port) + "/" + name; }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::atomic<int> requests{0};
};

class WebImages : public web_testing::WebFixture {
protected:
    // Steps frames until `done` holds; the downloads run on real worker threads.
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            engine->Tick();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    LocalFiles files;
};

TEST_F(WebImages, OneDownloadAnswersEveryRequestLatestFirst) {
    auto& manager = WebImageManager::Instance();
    auto* first = plat::GameObject::Create("first");
    auto* gone = plat::GameObject::Create("gone");
    auto* last = plat::GameObject::Create("last");
    std::vector<std::string> answers;
    const std::string url = files.Url("pic.png");
    manager.LoadImage(url, [&](plat::SpritePtr s) { answers.push_back("first " + std::to_string(int(s->rect.width))); }, first);
    manager.LoadImage(url, [&](plat::SpritePtr) { answers.push_back("gone"); }, gone);
    manager.LoadImage(url, [&](plat::SpritePtr) { answers.push_back("last"); }, last);
    plat::Destroy(gone);
    ASSERT_TRUE(Until([&] { return !manager.working(); }));
    EXPECT_EQ(answers, (std::vector<std::string>{"last", "first 12"}));
    EXPECT_EQ(files.requests.load(), 1);
    // The download still filled both caches.
    EXPECT_EQ(manager.cachedPictures(), 1u);
    ASSERT_TRUE(plat::FileExists(manager.PicturePath(url)));
    EXPECT_EQ(manager.PicturePath(url), plat::Paths::PersistentDataPath() + "/ImageCache/" +
                                            plat::codec::Md5Hex(url) + ".png");

    // A second load of a picture in memory reads the cached file, not the network.
    answers.clear();
    manager.LoadImage(url, [&](plat::SpritePtr s) { answers.push_back(s ? "file" : "none"); }, nullptr);
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{"file"});
    EXPECT_EQ(files.requests.load(), 1);
    // An empty address answers at once with nothing.
    bool empty = false;
    manager.LoadImage("", [&](plat::SpritePtr s) { empty = !s; }, nullptr);
    EXPECT_TRUE(empty);
}

TEST_F(WebImages, ACorruptCachedPictureIsReplacedAndAFailedDownloadAnswersNobody) {
    auto& manager = WebImageManager::Instance();
    const std::string url = files.Url("pic.png");
    plat::EnsureDirectory(manager.ImageCachePath());
    ASSERT_TRUE(plat::WriteFileAtomic(manager.PicturePath(url), "damaged"));
    plat::SpritePtr got;
    manager.LoadImage(url, [&](plat::SpritePtr s) { got = s; }, nullptr);
    ASSERT_TRUE(Until([&] { return got != nullptr; }));
    EXPECT_EQ(files.requests.load(), 1);
    std::string error;
    const auto cached = plat::ReadFile(manager.PicturePath(url));
    ASSERT_TRUE(cached);
    EXPECT_TRUE(plat::DecodePicture(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(cached->data()),
                                                             cached->size()),
                                    error))
        << "the cache holds a good picture again";

    int answered = 0;
    manager.LoadImage(files.Url("junk.png"), [&](plat::SpritePtr) { ++answered; }, nullptr);
    manager.LoadImage(files.Url("missing.png"), [&](plat::SpritePtr) { ++answered; }, nullptr);
    manager.LoadImage(url, [&](plat::SpritePtr) { ++answered; }, nullptr);
    ASSERT_TRUE(Until([&] { return answered == 1; }));
    EXPECT_FALSE(plat::FileExists(manager.PicturePath(files.Url("junk.png"))));
}

TEST_F(WebImages, AGifIsDownloadedOnceAndPlaysItsFramesOnTheClock) {
    auto* obj = plat::CreateUIObject("gif");
    obj->AddComponent<plat::Image>();
    auto* image = obj->AddComponent<game::WebImage>();
    const std::string url = files.Url("anim.gif");
    image->SetUrl(url, true);
    ASSERT_TRUE(Until([&] { return image->decodeFinished(); }));
    ASSERT_EQ(image->frameCount(), 3u);
    EXPECT_TRUE(image->playing());
    EXPECT_EQ(image->width, 4);
    EXPECT_TRUE(plat::FileExists(WebImageManager::Instance().GifPath(url)));

    // Delays 0.01 (played at 0.1), 0.2, 0.3: record the frame shown every 0.05 s of game time.
    image->Stop();
    image->Resume();
    image->SetPlaybackSpeed(1.0f);
    std::vector<int> shown;
    const int start = image->spriteIndex();
    for (int i = 0; i < 14; ++i) {
        engine->RunFor(0.05);
        shown.push_back((image->spriteIndex() - start + 3) % 3);
    }
    // From frame 0: two samples (0.1 s) of frame 0, four (0.2 s) of frame 1, six (0.3 s) of frame 2, then frame 0.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 0, 0})) << ::testing::PrintToString(shown);

    // A second image of the same GIF reads the file, not the network.
    auto* other = plat::CreateUIObject("gif2")->AddComponent<game::WebImage>();
    other->SetUrl(url, false);
    ASSERT_TRUE(Until([&] { return other->decodeFinished(); }));
    EXPECT_EQ(files.requests.load(), 1);
}

} // namespace
