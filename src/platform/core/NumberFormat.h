// The number-to-text forms the interface shows: floats in the general form with at most
// seven significant digits (exponent form such as 1E+07 or 1.234568E+07 once the integer part
// needs more than seven digits) and the device's decimal separator; integers in plain decimal.
#pragma once
#include <string>

std::string formatFloat(float value);
std::string formatInt(long long value);

// The decimal separator used by formatFloat; '.' until set.
char decimalSeparator();
void setDecimalSeparator(char separator);
// The separator of the user's number locale (LC_ALL, LC_NUMERIC, LANG), '.' when unknown.
char decimalSeparatorFromEnvironment();
