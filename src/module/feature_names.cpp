// The interned names are kept for the process, in the module's own storage: interning them afresh in every
// stage call cost 1.3% of the pipeline's instructions. The host library and its extensions are fixed for
// the life of the process, and interning is idempotent, so calls that race to fill the store write the
// same pointers; a reader takes the store only once it is marked full for the same extensions.
#include <atomic>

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

}  // namespace

void internNames(FeatureNames& names, const ItemExtensions* ext) {
    if (ext == nullptr) return;
    if (g_store.filledFor.load(std::memory_order_acquire) == ext) {
        for (int i = 0; i < kCount; ++i) names.*kFields[i] = g_store.names[i].load(std::memory_order_relaxed);
        return;
    }
    for (int i = 0; i < kCount; ++i) {
        const char* interned = ext->internName(names.*kFields[i]);
        if (interned != nullptr) names.*kFields[i] = interned;
        g_store.names[i].store(names.*kFields[i], std::memory_order_relaxed);
    }
    g_store.filledFor.store(ext, std::memory_order_release);
}

}  // namespace nlp_it
