// Every object's place, for comparing two runs of a scene object by object.
#pragma once
#include <string>
#include <vector>

class Engine;

// One line per object, in creation order: its path and its world position to nine digits.
std::vector<std::string> objectPlaces(const Engine& engine);
