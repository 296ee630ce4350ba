/*
 * Result codes of the libUtils text services beyond the shared ones of host_codes.h: the replacer's rule
 * errors. 0 always means success. C11 and C++.
 */
#ifndef NLP_IT_TEXT_CODES_H
#define NLP_IT_TEXT_CODES_H

#include "host_codes.h"

/* HReplacer_addRuleSet: the rule set is malformed; nothing of it is kept. See REPLACER.md. */
/* A rule line without "=>". */
#define UTILS_RULE_NO_ARROW (-30)
/* Empty pattern, a digit run or a digit right after a digit run, more than 9 runs. */
#define UTILS_RULE_BAD_PATTERN (-31)
/* Unknown escape, \d in a replacement, or a backslash that ends a part. */
#define UTILS_RULE_BAD_ESCAPE (-32)
/* Bad {name}, {name:N} or $N: unterminated, empty, or a run the pattern does not have. */
#define UTILS_RULE_BAD_REFERENCE (-33)
/* {name} names no converter of the registry, or the replacer has no registry. */
#define UTILS_RULE_UNKNOWN_CONVERTER (-34)
/* A NUL byte inside the given length. */
#define UTILS_RULE_NUL_BYTE (-35)

#endif /* NLP_IT_TEXT_CODES_H */
