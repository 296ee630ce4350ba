// Built-in Italian pronunciation rules: the reference host's default pronunciation lookup.
#pragma once

#include <string>
#include <string_view>

namespace pronounce {
// Transcribes one Italian word (UTF-16, any case, with or without accents, apostrophe forms such as l'acqua
// and dell'anno) into the lookup's format, e.g. u"marzo" -> "m-a1-r|ts-o". Returns false (out untouched or
// cleared) when the word yields no transcription (no letters at all, etc.). `out` is overwritten.
bool transcribeItalian(std::u16string_view word, std::string& out);
}  // namespace pronounce
