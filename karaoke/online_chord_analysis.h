#pragma once
#include <string>
#include <string_view>

namespace tb {

// The online chord analysis: the song goes to the analysis service, which answers "OK:", the
// tempo, ";", the key, ";" and the song's chord block.

// Field n (from 0) after "OK:": the text up to the next ";" (the ";" counted from the start
// of the answer); the empty text when there is no "OK:", no such ";" or the field is empty.
std::string GetAnswerField(std::string_view answer, int n);
// From the first "<TB5CHORD>" to the end of an answer with "OK:"; the empty text otherwise.
std::string ExtractChordBlockFromAnswer(std::string_view answer);

// The parameter text of one request: the customer code, the service's password
// ("ChordAnalysisPassword") and what is asked for.
std::string AnalysisParameters(const std::string& customerCode, bool tempo, bool key);
// The analysis script on the service ("OnlineAddresses.ChordAnalysis"); empty while no
// service is set.
std::string AnalysisUrl();

// Sends the file of filePart ("song=" and its path) with the parameter text to url as one
// form and waits for the answer; the answer's body, or the empty text when the file cannot be
// read, the transfer fails or the service answers with an error.
std::string CurlExec(const std::string& filePart, const std::string& parameters, const std::string& url);

}  // namespace tb
