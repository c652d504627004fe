// The audio manager on the packaged table and mixer: one music track at a time, sounds by name, the two stored
// switches muting through the mixer's volumes.

#include "ScreenTestSupport.h"

#include "framework/ports/UiSoundPort.h"

namespace {

class AudioManagerTest : public screens_test::ScreenBench {
protected:
    // Init runs on each call, so a manager created after Reset is set up from the switches in
    // Prefs at that moment. A test that wants other stored values has to write them before it
    // calls this.
    game::AudioManager& Audio() {
        auto& audio = game::AudioManager::instance();
        audio.Init();
        return audio;
    }
};

} // namespace

TEST_F(AudioManagerTest, TheSameMusicTwiceKeepsPlayingAndAnotherTrackReplacesIt) {
    auto& audio = Audio();
    audio.PlayBgm("mainbgm");
    // Two seconds of playing make a restart visible: a track begun again would read near 0 below,
    // not above 1.9.
    engine().RunFor(2.0);
    audio.PlayBgm("mainbgm");
    EXPECT_GT(audio.Source("mainbgm")->time(), 1.9f); // not restarted
    audio.PlayBgm("gamebgm");
    EXPECT_FALSE(audio.Source("mainbgm")->isPlaying());
    EXPECT_TRUE(audio.Source("gamebgm")->isPlaying());
    EXPECT_EQ(audio.curBgmName(), "gamebgm");
    audio.StopBgm("gamebgm");
    EXPECT_EQ(audio.curBgmName(), "");
    // The second passes while the track is stopped. Had the source kept running, its time would be
    // near 1 and miss the 0.1 bound.
    engine().RunFor(1.0);
    audio.PlayBgm("gamebgm");
    EXPECT_LT(audio.Source("gamebgm")->time(), 0.1f); // from the start again
}

TEST_F(AudioManagerTest, StoredSwitchesMuteThroughTheMixerAtStartAndWhenSet) {
    struct Case {
        int bgm, sound;
        float bgmDb, soundDb;
    };
    // All four combinations. 0 dB leaves a channel at its level and -80 dB mutes it; the music
    // switch governs two mixer parameters and the sound switch two others.
    const Case cases[] = {{1, 1, 0.0f, 0.0f}, {0, 1, -80.0f, 0.0f}, {1, 0, 0.0f, -80.0f}, {0, 0, -80.0f, -80.0f}};
    for (const auto& c : cases) {
        // The singleton goes first, so the one Audio() sets up next starts from this case's
        // switches and not from the last one's.
        game::AudioManager::Reset();
        plat::Prefs::Current().SetInt("bgmSwtch", c.bgm);
        plat::Prefs::Current().SetInt("soundSwtch", c.sound);
        auto& audio = Audio();
        EXPECT_EQ(audio.GetFloat("BGMVolume"), c.bgmDb);
        EXPECT_EQ(audio.GetFloat("OhterBGMVolume"), c.bgmDb);
        EXPECT_EQ(audio.GetFloat("RewardVolume"), c.soundDb);
        EXPECT_EQ(audio.GetFloat("SoundEffectVolume"), c.soundDb);
    }
    // The last case left both switches at 0, so the music starts muted and switching it on has
    // something to change.
    auto& audio = Audio();
    audio.PlayBgm("mainbgm");
    audio.SetBgmSwitch(true);
    EXPECT_EQ(plat::Prefs::Current().GetInt("bgmSwtch"), 1);
    EXPECT_EQ(audio.GetFloat("BGMVolume"), 0.0f);
    EXPECT_TRUE(audio.Source("mainbgm")->isPlaying()); // muting never stopped it
    // An unknown parameter also reads 0, so a 0 alone does not prove that a name exists; the -80
    // cases above do.
    EXPECT_EQ(audio.GetFloat("NoSuchParameter"), 0.0f);
}

TEST_F(AudioManagerTest, SoundsPlayByNameEndByThemselvesAndReportTheirEndOnce) {
    auto& audio = Audio();
    audio.PlaySound("no_such_sound");
    EXPECT_EQ(audio.Source("no_such_sound"), nullptr);
    audio.StopSound("no_such_sound"); // a warning, nothing else

    audio.PlaySound("click");
    audio.PlaySound("starfly");
    ASSERT_NE(audio.Source("click"), nullptr);
    EXPECT_EQ(audio.Source("click")->outputAudioMixerGroup, "Sound");
    EXPECT_TRUE(audio.mixer().HasGroup("Sound"));
    EXPECT_FALSE(audio.mixer().HasGroup("Master"));
    int ends = 0;
    audio.AddAudioFinishEvent("click", [&] { ++ends; });
    EXPECT_NE(audio.Describe().find("sounds=click,starfly"), std::string::npos) << audio.Describe();
    // At 0.5 s the click is over while starfly, 1.0 s long, still plays. The further second would
    // reveal a finish event raised again.
    engine().RunFor(0.5);
    EXPECT_FALSE(audio.Source("click")->isPlaying());
    EXPECT_TRUE(audio.Source("starfly")->isPlaying());
    engine().RunFor(1.0);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(audio.GetAudioLength("starfly"), 1.0f);
    EXPECT_EQ(audio.GetAudioLength("mainbgm"), -1.0f); // never played: no source
    audio.DestroySound("click");
    EXPECT_EQ(audio.Source("click"), nullptr);

    // The port's adapter has to reach the same manager instance, which is why the sound asked of
    // the port turns up as a source here.
    game::UiSound::Install(std::make_shared<game::AudioUiSound>());
    game::UiSound::Get()->PlaySound("wheel_reward");
    EXPECT_NE(audio.Source("wheel_reward"), nullptr);
    game::UiSound::Reset();
}
