# Reading the page list (app/utils/page_list.inc): the build finds a page's headers from its class
# names. For the line BOOTVANE_PAGE("/name", XBinding, XView, kX), the page folder is modules/x/
# (the view's name without "View", in snake case), the view's header modules/x/views/x_view.h and
# the binding's modules/x/bindings/x_binding.h (each class's name in snake case:
# DispathOrderBinding is in modules/dispatch_order/bindings/dispath_order_binding.h). Used by the
# configure (app/routes/CMakeLists.txt) and, in script mode, by the tests of a broken list.

function(bootvane_snake_case name out)
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" name "${name}")
  string(TOLOWER "${name}" name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# bootvane_page_list_includes(<page list> <app source folder> <out>)
# Sets <out> to the #include lines of every page's binding and view headers. A line of another
# form, or a header that is not there, stops with the line.
function(bootvane_page_list_includes page_list app_dir out)
  file(STRINGS ${page_list} page_lines REGEX "^[ \t]*BOOTVANE_PAGE")
  set(includes "")
  foreach(line IN LISTS page_lines)
    if(NOT line MATCHES "^[ \t]*BOOTVANE_PAGE\\([ \t]*\"[^\"]*\"[ \t]*,[ \t]*([A-Za-z0-9_]+)[ \t]*,[ \t]*([A-Za-z0-9_]+)View[ \t]*,[ \t]*[A-Za-z0-9_]+[ \t]*\\)[ \t]*$")
      message(FATAL_ERROR "app/utils/page_list.inc: a page is one line BOOTVANE_PAGE(\"/table-name\", "
        "XBinding, XView, kX), not:\n  ${line}")
    endif()
    set(binding ${CMAKE_MATCH_1})
    bootvane_snake_case(${CMAKE_MATCH_2} page)
    bootvane_snake_case(${binding} binding_file)
    foreach(header modules/${page}/bindings/${binding_file}.h modules/${page}/views/${page}_view.h)
      if(NOT EXISTS ${app_dir}/${header})
        message(FATAL_ERROR "app/utils/page_list.inc: app/${header} is not there, for the page\n  ${line}")
      endif()
      string(APPEND includes "#include \"${header}\"\n")
    endforeach()
  endforeach()
  set(${out} "${includes}" PARENT_SCOPE)
endfunction()

# In script mode: cmake -DPAGE_LIST=<list> -DAPP_DIR=<app folder> -P BootvanePageList.cmake
# reads the list as the configure does.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  bootvane_page_list_includes(${PAGE_LIST} ${APP_DIR} includes)
  message(STATUS "the page list is whole")
endif()
