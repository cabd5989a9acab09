// The replay's, the ghost's and the photo mode's lines follow the settings' language, as the
// game's other texts do.
#include <gtest/gtest.h>

#include <string>

#include "data/SavedKeys.h"
#include "prefs/PreferenceStore.h"
#include "replay/ReplayWords.h"

namespace {

TEST(ReplayWords, FollowTheSettingsLanguage) {
    dl::PreferenceStore store;
    store.make_current();
    SavedKeys::write(SavedKeys::Language, 1);
    EXPECT_EQ(std::string(replay_words().Replay), "REPLAY");
    EXPECT_EQ(std::string(replay_words().Cameras[3]), "TRACKSIDE");
    SavedKeys::write(SavedKeys::Language, 0);  // a Turkish device
    EXPECT_EQ(std::string(replay_words().Replay), "TEKRAR");
    EXPECT_EQ(std::string(replay_words().Ghost), "Hayalet");
    EXPECT_EQ(std::string(replay_words().SavedAs), "Tekrar kaydedildi: ");
}

}  // namespace
