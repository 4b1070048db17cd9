list(APPEND VKO_MODEL_SOURCES
    search/find_pattern.cpp
)
