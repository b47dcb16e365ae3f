# cmake -DEXPECTED="NAME=text;..." -P CheckEnvironment.cmake
# Fails unless each environment variable NAME holds its text.
foreach(pair IN LISTS EXPECTED)
  string(FIND "${pair}" "=" at)
  string(SUBSTRING "${pair}" 0 ${at} name)
  math(EXPR from "${at} + 1")
  string(SUBSTRING "${pair}" ${from} -1 text)
  string(FIND "$ENV{${name}}" "${text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${name} is \"$ENV{${name}}\", without \"${text}\"")
  endif()
endforeach()
