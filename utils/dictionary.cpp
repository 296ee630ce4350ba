// NLPDIC: the host's dictionary handle. The language module hands it the host's argument unread, so the
// handle only keeps that pointer for the host; it never dereferences it.
#include <new>

#include "text_internal.h"

struct NLPDIC {
    const void* argument;
};

extern "C" {

NLPDIC* NLPDIC_Create(const void* arg) {
    if (utils::shouldFail(UTILS_FAULT_DIC_CREATE)) return nullptr;
    void* block = kvt_safe_calloc(sizeof(NLPDIC));
    if (block == nullptr) return nullptr;
    return new (block) NLPDIC{arg};
}

void NLPDIC_Destroy(NLPDIC* d) {
    kvt_free(d);
}

const void* NLPDIC_Argument(const NLPDIC* d) {
    return d == nullptr ? nullptr : d->argument;
}

}  // extern "C"
