#!/bin/sh
# nlp-it is a user of the front end's C API only: its binary holds none of the engine's code (the
# normalizer, the pronouncer, the tree builder, the writers, the module loader).
set -eu
command=$1
found=$(nm -C --defined-only "$command" |
    grep -E 'engine::normalize::|pronounce::|engine::(TreeBuilder|TextCutter|HostServices|LoadedModule|Lexicon|Writer)' || true)
if [ -n "$found" ]; then
    echo "engine code linked into $command:" >&2
    echo "$found" | head -20 >&2
    exit 1
fi
