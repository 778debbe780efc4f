/*
 * Each loader hands its language's file to WriteLanguageFileToTable and drops the result: after a
 * failed read the texts loaded before simply stay, and the caller isn't told.
 */
#include "texts/partial_translations.h"

#include "texts/language_file.h"
#include "texts/language_loading.h"

namespace tb {

void LoadGermanTexts() { WriteLanguageFileToTable(LanguageFilePathFor("DE")); }
void LoadFrenchTexts() { WriteLanguageFileToTable(LanguageFilePathFor("FR")); }
void LoadSpanishTexts() { WriteLanguageFileToTable(LanguageFilePathFor("ES")); }
void LoadPortugueseTexts() { WriteLanguageFileToTable(LanguageFilePathFor("PT")); }
void LoadDutchTexts() { WriteLanguageFileToTable(LanguageFilePathFor("NL")); }

}  // namespace tb
