# The positions-in-texts benchmark runs the hand-held tools' core.
target_link_libraries(text_positions_bench PRIVATE kn_handheld)
