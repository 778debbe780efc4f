#pragma once

namespace tb {

// The partial tables: each writes its language's wordings over InterfaceTexts() and touches
// no other text, so whatever was loaded before shows through for the rest.
void LoadGermanTexts();
void LoadFrenchTexts();
void LoadSpanishTexts();
void LoadPortugueseTexts();
void LoadDutchTexts();

}  // namespace tb
