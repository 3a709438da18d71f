# The export tests that read XML back do it with QtCore's reader.
foreach(t export_output_text_test export_kml_document_test)
  target_link_libraries(${t} PRIVATE Qt6::Core)
endforeach()
