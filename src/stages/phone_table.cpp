/*
 * Checks a one-unit name against the inventory's coda-flagged IPA values.
 */
#include "stages/phone_table.h"

#include "phones.h"

namespace nlp_it {

bool isCodaConsonant(const char16_t* name) {
    // Testing name[0] first avoids reading past an empty name's terminator.
    if (name == nullptr || name[0] == 0 || name[1] != 0) return false;
    if (name[0] == HOST_PHONE_PLAIN_G) return true;
    for (const HostPhone& phone : kHostPhones)
        if (phone.coda != 0 && phone.ipa == name[0]) return true;
    return false;
}

}  // namespace nlp_it
