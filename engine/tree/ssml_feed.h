// Hands a parsed SSML document to the tree builder, event by event.
#ifndef NLP_IT_ENGINE_SSML_FEED_H
#define NLP_IT_ENGINE_SSML_FEED_H

#include "text/ssml.h"
#include "text_builder.h"

namespace engine {

void feedSsml(TreeBuilder& builder, const SsmlDocument& doc);

}  // namespace engine

#endif
