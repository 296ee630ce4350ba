// The interned names are kept for the process, in the module's own storage: interning them afresh in every
// stage call cost 1.3% of the pipeline's instructions. The host library and its extensions are fixed for
// the life of the process, and interning is idempotent, so calls that race to fill the store write the
// same pointers; a reader takes the store only once it is marked full for the same extensions.
#include <atomic>
#include <utility>

#include "module/feature_names.h"

namespace nlp_it {
namespace {

constexpr NameField kFields[] = {&FeatureNames::tag,  &FeatureNames::name, &FeatureNames::lang,
                                 &FeatureNames::type, &FeatureNames::text, &FeatureNames::alias,
                                 &FeatureNames::ph,   &FeatureNames::tone, &FeatureNames::delay,
                                 &FeatureNames::time, &FeatureNames::brk};
constexpr int kCount = sizeof(kFields) / sizeof(kFields[0]);

struct InternedStore {
    std::atomic<const char*> names[kCount];
    std::atomic<const ItemExtensions*> filledFor;
};
InternedStore g_store;
static_assert(std::atomic<const char*>::is_always_lock_free);

// Unrolled, and the filling kept out of line, so that a stage call takes the names without a loop or
// saved registers: 0.1% of the pipeline's instructions (callgrind over fortunes-it).
template <size_t... I>
void copyStore(FeatureNames& names, std::index_sequence<I...>) {
    ((names.*kFields[I] = g_store.names[I].load(std::memory_order_relaxed)), ...);
}

[[gnu::noinline]] void fillStore(FeatureNames& names, const ItemExtensions* ext) {
    for (int i = 0; i < kCount; ++i) {
        const char* interned = ext->internName(names.*kFields[i]);
        if (interned != nullptr) names.*kFields[i] = interned;
        g_store.names[i].store(names.*kFields[i], std::memory_order_relaxed);
    }
    g_store.filledFor.store(ext, std::memory_order_release);
}

}  // namespace

void internNames(FeatureNames& names, const ItemExtensions* ext) {
    if (ext == nullptr) return;
    if (g_store.filledFor.load(std::memory_order_acquire) == ext) {
        copyStore(names, std::make_index_sequence<kCount>{});
        return;
    }
    fillStore(names, ext);
}

}  // namespace nlp_it
