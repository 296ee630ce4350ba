# The data manifest: every table embedded in the engine, as paths below engine/. The generated source
# (embed_data.cmake) holds them in this order, the data hash and its test walk this list, and a reader asks
# for its table by path (engine/data_files.h). A new data file is the file and its row here; a file in
# normalize/data/ or speech/data/ is a row by being there.
file(GLOB NLP_IT_NORMALIZE_TABLES RELATIVE ${CMAKE_CURRENT_LIST_DIR} CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/normalize/data/*.tsv)
file(GLOB NLP_IT_SPEECH_TABLES RELATIVE ${CMAKE_CURRENT_LIST_DIR} CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/speech/data/*)
list(SORT NLP_IT_NORMALIZE_TABLES)
list(SORT NLP_IT_SPEECH_TABLES)
set(NLP_IT_DATA_FILES
    ${NLP_IT_NORMALIZE_TABLES}
    pronounce/corrections.txt
    pronounce/homographs.txt
    pronounce/derived_forms.txt
    pronounce/loanwords.txt
    pronounce/interjections.txt
    pronounce/function_words.txt
    pronounce/stress_exceptions.txt
    output/data/espeak_notation.tsv
    ${NLP_IT_SPEECH_TABLES})

# The data hash's test walks the same list.
set_property(GLOBAL PROPERTY NLP_IT_DATA_FILES "${NLP_IT_DATA_FILES}")

set(NLP_IT_DATA_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/data_files.cpp)
list(TRANSFORM NLP_IT_DATA_FILES PREPEND ${CMAKE_CURRENT_LIST_DIR}/ OUTPUT_VARIABLE NLP_IT_DATA_PATHS)
add_custom_command(
    OUTPUT ${NLP_IT_DATA_SOURCE}
    COMMAND ${CMAKE_COMMAND} "-DROOT=${CMAKE_CURRENT_LIST_DIR}" "-DFILES=${NLP_IT_DATA_FILES}"
            -DOUTPUT=${NLP_IT_DATA_SOURCE} -P ${CMAKE_CURRENT_LIST_DIR}/embed_data.cmake
    DEPENDS ${NLP_IT_DATA_PATHS} ${CMAKE_CURRENT_LIST_DIR}/embed_data.cmake
            ${CMAKE_CURRENT_LIST_DIR}/data_manifest.cmake
    COMMENT "Embedding the engine's data tables"
    VERBATIM)
add_library(nlp_it_data STATIC ${NLP_IT_DATA_SOURCE})
target_include_directories(nlp_it_data PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_features(nlp_it_data PUBLIC cxx_std_20)
set_target_properties(nlp_it_data PROPERTIES POSITION_INDEPENDENT_CODE ON)
