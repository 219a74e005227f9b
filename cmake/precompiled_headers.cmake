# Precompiled headers for every library and program of the project: the
# standard, Qt and GoogleTest headers that nearly every file includes are
# parsed once, not once per file.
#
# A target gets only the headers of what it links: Qt Widgets headers where
# Qt6::Widgets is reachable, GoogleTest where GTest::gtest is, so no file can
# use a module its target does not link. Targets with the same headers and
# the same compile options share one precompiled header, made by a small
# holder target. The project's own headers stay out: a change to one of them
# rebuilds only the files that include it.

set(PLANTA_PCH_CORE
  <algorithm> <cmath> <cstdint> <functional> <memory> <optional> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QRegularExpression> <QString> <QStringList> <QVariant>)
set(PLANTA_PCH_WIDGETS
  <QApplication> <QComboBox> <QDialog> <QLabel> <QLineEdit> <QPushButton>
  <QTreeView> <QWidget>)
set(PLANTA_PCH_GTEST <gtest/gtest.h> <QTemporaryDir>)

# Sets `out` to TRUE when `target` links `dependency`, itself or through the
# usage requirements of the targets it links.
function(planta_pch_alcanza target dependency out)
  set(pendientes ${target})
  set(vistos "")
  set(primero TRUE)
  while(pendientes)
    list(POP_FRONT pendientes t)
    if(t IN_LIST vistos)
      continue()
    endif()
    list(APPEND vistos ${t})
    set(enlaces "")
    if(primero)
      get_target_property(enlaces ${t} LINK_LIBRARIES)
      set(primero FALSE)
    else()
      get_target_property(enlaces ${t} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(l IN LISTS enlaces)
      if(l STREQUAL dependency)
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
      if(TARGET ${l})
        list(APPEND pendientes ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The holder of one precompiled header: an object library of one empty file
# that links `libs` and has the consumers' compile options.
function(planta_pch_holder name libs opciones cabeceras)
  set(fuente ${PROJECT_BINARY_DIR}/planta_pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${fuente} CONTENT "// Precompiled headers only.\n")
  add_library(${name} OBJECT ${fuente})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${libs})
  if(opciones)
    set_property(TARGET ${name} PROPERTY COMPILE_OPTIONS "${opciones}")
  endif()
  list(TRANSFORM cabeceras PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
  list(TRANSFORM cabeceras APPEND ">")
  target_precompile_headers(${name} PRIVATE ${cabeceras})
endfunction()

function(planta_pch_objetivo target)
  get_target_property(tipo ${target} TYPE)
  if(NOT tipo MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(propios ${target} PRECOMPILE_HEADERS)
  get_target_property(ajeno ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(propios OR ajeno)
    return()  # the target chose its own
  endif()
  planta_pch_alcanza(${target} Qt6::Core con_core)
  if(NOT con_core)
    return()
  endif()
  set(cabeceras ${PLANTA_PCH_CORE})
  set(libs Qt6::Core)
  set(clave core)
  planta_pch_alcanza(${target} Qt6::Widgets con_widgets)
  if(con_widgets)
    list(APPEND cabeceras ${PLANTA_PCH_WIDGETS})
    set(libs Qt6::Widgets)
    set(clave widgets)
  endif()
  planta_pch_alcanza(${target} GTest::gtest con_gtest)
  if(con_gtest)
    list(APPEND cabeceras ${PLANTA_PCH_GTEST})
    list(APPEND libs GTest::gtest)
    string(APPEND clave _gtest)
  endif()
  # One holder per header set and set of compile options.
  get_target_property(opciones ${target} COMPILE_OPTIONS)
  if(NOT opciones)
    set(opciones "")
  endif()
  string(MD5 firma "${opciones}")
  string(SUBSTRING ${firma} 0 8 firma)
  set(holder planta_pch_${clave}_${firma})
  if(NOT TARGET ${holder})
    planta_pch_holder(${holder} "${libs}" "${opciones}" "${cabeceras}")
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()

# Every target defined in `folder` and the folders below it.
function(planta_precompiled_headers folder)
  get_property(objetivos DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS objetivos)
    planta_pch_objetivo(${t})
  endforeach()
  get_property(subcarpetas DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(s IN LISTS subcarpetas)
    planta_precompiled_headers(${s})
  endforeach()
endfunction()
