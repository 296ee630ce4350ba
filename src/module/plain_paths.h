// NLP_IT_PLAIN_PATHS=1 (the build option of that name) turns the module's fast paths off: each is a
// shortcut for a general path that gives the same results, and the tests run both ways.
#ifndef NLP_IT_PLAIN_PATHS_H
#define NLP_IT_PLAIN_PATHS_H

#ifndef NLP_IT_PLAIN_PATHS
#define NLP_IT_PLAIN_PATHS 0
#endif

#endif  // NLP_IT_PLAIN_PATHS_H
