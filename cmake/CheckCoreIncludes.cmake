# Fails when a core source includes anything but the C++ standard library or the
# project's own headers (written with quotes).
set(allowed
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
  clocale csetjmp csignal cstdarg cuchar
  chrono cinttypes climits cmath compare complex concepts condition_variable cstddef
  cstdint cstdio cstdlib cstring ctime cwchar cwctype deque exception execution
  filesystem format forward_list fstream functional future initializer_list iomanip
  ios iosfwd iostream istream iterator latch limits list locale map memory
  memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
  regex scoped_allocator semaphore set shared_mutex source_location span sstream
  stack stdexcept stop_token streambuf string string_view syncstream system_error
  thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility
  valarray variant vector version)

set(bad "")
foreach(f IN LISTS FILES)
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" header "${line}")
    list(FIND allowed "${header}" found)
    if(found EQUAL -1)
      list(APPEND bad "${f}: <${header}>")
    endif()
  endforeach()
endforeach()

if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "core code may include only standard headers:\n  ${text}")
endif()
file(TOUCH "${STAMP}")
