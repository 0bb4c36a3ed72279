# The weather gateway library (the weather feed's document made from a forecast service), which
# the screensaver answers its weather feed with in-process. Needs the target lagoonia_json.
add_library(lagoonia_weather_gateway STATIC
  weather/ConditionCodes.cpp weather/OpenMeteo.cpp weather/PlaceTable.cpp weather/WeatherDocument.cpp
  weather/WeatherGateway.cpp)
target_include_directories(lagoonia_weather_gateway PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(lagoonia_weather_gateway PRIVATE lagoonia_json)

# Deferred to the end of the top directory, so it holds whether the program's libraries are made
# before or after this.
function(lagoonia_link_weather_gateway)
  if(TARGET lagoonia_feeds)
    target_link_libraries(lagoonia_feeds PUBLIC lagoonia_weather_gateway)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL lagoonia_link_weather_gateway)
