/*
 * Writes one sentence as text for --format segments, by reading the tree into words, planning them
 * with the shared model and printing a header line followed by the segments.
 */
#include "segments_writer.h"

#include <cmath>

#include "speech/prosody.h"
#include "speech/sentence_reader.h"

namespace speech {

std::string sentenceSegments(Item* root, int number) {
    const ProsodyModel& model = ProsodyModel::standard();
    const SentenceIn in = readSentence(root);
    Settings settings;
    settings.voicePitch = model.voicePitch("pc");
    const std::vector<Segment> segments = model.plan(in, settings);
    // With no segments the header is left out too, so the caller gets an empty string.
    if (segments.empty()) return {};
    return "sentence " + std::to_string(number) + " " + kindName(in.kind) + "\n" + segmentLines(segments);
}

const char* kindName(SentenceKind kind) {
    switch (kind) {
        case SentenceKind::Statement:
            return "statement";
        case SentenceKind::YesNoQuestion:
            return "yes-no-question";
        case SentenceKind::WhQuestion:
            return "wh-question";
        case SentenceKind::Exclamation:
            return "exclamation";
    }
    // Reached only by a value outside the enumerators.
    return "statement";
}

std::string segmentLines(const std::vector<Segment>& segments) {
    std::string out;
    for (const Segment& s : segments) {
        out += s.phone;
        out += '\t';
        // Each number is rounded on its own, so the printed lengths may not add up to the real
        // total: two segments of 10.4 ms print as 10 and 10. The tab after it is written even when
        // there are no targets.
        out += std::to_string(std::lround(s.ms));
        out += '\t';
        for (std::size_t i = 0; i < s.targets.size(); ++i) {
            if (i) out += ',';
            out += std::to_string(std::lround(s.targets[i].offsetMs)) + ":" +
                   std::to_string(std::lround(s.targets[i].hz));
        }
        out += '\n';
    }
    return out;
}

}  // namespace speech
