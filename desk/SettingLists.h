#pragma once

namespace desk {

// Fills the eight master lists, then applies the defaults.
void FillSettingLists();

// Puts every list on its default and refills the voice and level lists.
void ApplyDefaultSettings();

void OnRestoreDefaultsClicked();

// Refills the voice list for the selected engine type, its default selected.
void OnEngineTypeSelected();

// Refills the compression-level list for the selected codec's family.
void OnAudioCodecSelected();

}
