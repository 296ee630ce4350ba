/* The public header and the host declarations compile as plain C11 and keep their layout there. */
#include "host_tree.h"
#include "nlp_it.h"
#include "phones.h"

int main(void) {
    Lang lang = {0};
    LangProcessor processor = {0};
    lang.processors[0] = &processor;
    lang.processorCount = 1;
    return (offsetof(LangProcessor, locale) == 14 * sizeof(void*) && lang.processors[0] == &processor &&
            kHostPhones[HOST_PHONE_COUNT - 1].ipa == 0x02A3)
               ? 0
               : 1;
}
