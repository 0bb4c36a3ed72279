#pragma once
// --read-feed URL: the news feed at URL read as the ticker reads it, printed for people and
// for checks.
#include <string>

// Prints "title: ", "link: " and one "item: " line per headline on standard output and returns
// 0; on failure prints one line saying why on standard error and returns 1.
int ReadFeedCommand(const std::string& address);
