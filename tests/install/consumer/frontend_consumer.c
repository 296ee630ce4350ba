/* Phonemizes a sentence through the installed front end, as an application would. */
#include <stdio.h>
#include <string.h>

#include <nlp_it/frontend.h>

#if NLP_IT_VERSION_MAJOR != 0
#error "written for the 0.x C API"
#endif

int main(void) {
    const char* text = "ciao a tutti";
    nlp_it_frontend* fe = nlp_it_open(NULL);
    if (!fe || nlp_it_frontend_status(fe) != NLP_IT_OK) {
        fprintf(stderr, "%s\n", fe ? nlp_it_frontend_error(fe) : "out of memory");
        nlp_it_close(fe);
        return 1;
    }
    nlp_it_format format;
    nlp_it_format_init(&format);
    nlp_it_result* r = NULL;
    const nlp_it_status status = nlp_it_phonemize(fe, text, strlen(text), &format, &r);
    int ok = status == NLP_IT_OK && strcmp(nlp_it_version(), NLP_IT_VERSION_STRING) == 0;
    if (ok) {
        printf("%s\n", nlp_it_result_ipa(r, NULL));
        /* The first word is enough to know that the module and the pronunciations were found. */
        ok = strncmp(nlp_it_result_ipa(r, NULL), "ˈʧa.o ", strlen("ˈʧa.o ")) == 0;
    } else {
        fprintf(stderr, "%s\n", nlp_it_result_error(r));
    }
    nlp_it_result_free(r);
    nlp_it_close(fe);
    return ok ? 0 : 1;
}
