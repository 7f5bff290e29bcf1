# Installation for the current user: `cmake --install <build> --prefix "$HOME"` puts every format where Linux
# hosts look for it, each with the TVLImages folder beside the module file that holds the processor.
set(TARNAVEL_INSTALL_VST_DIR .vst CACHE STRING "VST2 folder, relative to the install prefix")
set(TARNAVEL_INSTALL_VST3_DIR .vst3 CACHE STRING "VST3 folder, relative to the install prefix")
set(TARNAVEL_INSTALL_LV2_DIR .lv2 CACHE STRING "LV2 folder, relative to the install prefix")
set(TARNAVEL_INSTALL_APP_DIR .local/bin CACHE STRING "Standalone app folder, relative to the install prefix")

if(TARGET tarnavel_core_VST)
    install(TARGETS tarnavel_core_VST LIBRARY DESTINATION ${TARNAVEL_INSTALL_VST_DIR})
    install(DIRECTORY ${TARNAVEL_PICTURES_DIR} DESTINATION ${TARNAVEL_INSTALL_VST_DIR})
endif()

if(TARGET tarnavel_core_VST3)
    set(vst3_module_dir ${TARNAVEL_INSTALL_VST3_DIR}/Tarnavel.vst3/Contents/${JUCE_TARGET_ARCHITECTURE}-linux)
    install(TARGETS tarnavel_core_VST3 LIBRARY DESTINATION ${vst3_module_dir})
    install(DIRECTORY ${TARNAVEL_PICTURES_DIR} DESTINATION ${vst3_module_dir})
endif()

if(TARGET tarnavel_core_LV2)
    # The bundle as built: the module, the manifest the framework's helper wrote, and TVLImages.
    install(DIRECTORY $<TARGET_FILE_DIR:tarnavel_core_LV2>/ DESTINATION ${TARNAVEL_INSTALL_LV2_DIR}/Tarnavel.lv2
        USE_SOURCE_PERMISSIONS)
endif()

if(TARGET tarnavel_core_Standalone)
    install(TARGETS tarnavel_core_Standalone RUNTIME DESTINATION ${TARNAVEL_INSTALL_APP_DIR})
    install(DIRECTORY ${TARNAVEL_PICTURES_DIR} DESTINATION ${TARNAVEL_INSTALL_APP_DIR})
endif()
