#pragma once
// The replay, ghost and photo lines in the player's language (the settings' Language: 0 is
// Turkish, anything else English), as the rest of the game's texts switch.
#include <string>

struct ReplayWords {
    const char* Replay;
    const char* End;
    const char* Paused;
    const char* Cameras[4];  // chase, orbit, bumper, trackside
    const char* Keys;        // the viewer's key line
    const char* Ghost;
    const char* SavedAs;     // followed by the file
    const char* NotSaved;    // followed by what went wrong
    const char* NothingToSave;
    const char* NothingToWatch;
    const char* NeedsDataFolder;
    const char* PhotoSaved;
    const char* PhotoNotSaved;
    const char* PhotosNeedDataFolder;
};

const ReplayWords& replay_words();
// Whether the player's language is Turkish.
bool replay_in_turkish();
