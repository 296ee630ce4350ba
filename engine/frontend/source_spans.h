// Where each token of the tree stands in the caller's input: the tree holds the texts the builder cut
// (typography mapped, markup gone), so they are found again, in order, in a copy of the input mapped
// the same way.
#ifndef NLP_IT_FRONTEND_SOURCE_SPANS_H
#define NLP_IT_FRONTEND_SOURCE_SPANS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

struct Span {
    std::size_t beginByte = 0, endByte = 0;
    std::size_t beginChar = 0, endChar = 0;
};

class SourceSpans {
  public:
    // `text` is the decoded input; `raw` skips the typographic mapping; `markup` blanks out <...>.
    SourceSpans(std::u16string_view text, bool raw, bool markup);

    // The span of the next occurrence of `token` at or after the end of the last one found; an empty
    // span there when it is not found (a text the builder made rather than cut).
    Span next(std::u16string_view token);

  private:
    Span at(std::size_t mappedBegin, std::size_t mappedEnd) const;

    std::u16string mapped_;
    std::vector<std::size_t> sourceOf_;  // the source unit of each mapped unit
    std::vector<std::size_t> lastOf_;    // the last source unit it stands for (a mark composed into it)
    std::vector<std::size_t> byteOf_;    // byte offset of each source unit, and of the end
    std::vector<std::size_t> charOf_;    // code point offset of each source unit, and of the end
    std::size_t cursor_ = 0;
};

}  // namespace frontend

#endif  // NLP_IT_FRONTEND_SOURCE_SPANS_H
