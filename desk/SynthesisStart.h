#pragma once

namespace desk {

// Runs one synthesis from the edit box's text to a played (and saved) sound.
void OnStartSynthesisClicked();

// True when a voice and a compression level are selected.
bool SettingsComplete();

}
