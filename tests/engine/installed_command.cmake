# The command as installed: PREFIX/bin/nlp-it loads PREFIX/<libdir>/libNLP_IT.so, not the build's module.
# cmake -DBUILD_DIR=... -DPREFIX=... -DLIBDIR=... -P installed_command.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install failed: ${err}")
endif()
execute_process(COMMAND ${PREFIX}/bin/nlp-it -v --no-system-lexicon --no-rules --transcribe ciao
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "ciao\t\n")
    message(FATAL_ERROR "the installed nlp-it gave ${rc}, output '${out}', messages '${err}'")
endif()
string(FIND "${err}" "nlp-it: module ${PREFIX}/${LIBDIR}/libNLP_IT.so" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the installed nlp-it did not load the installed module: ${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
