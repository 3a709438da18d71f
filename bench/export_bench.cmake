# The export benchmark writes the database through the window layer's SQLite
# engine.
target_link_libraries(export_bench PRIVATE kn_ui)
