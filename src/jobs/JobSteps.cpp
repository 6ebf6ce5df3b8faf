// The steps the jobs share.
#include "jobs/JobSteps.h"

#include "platform/core/Log.h"
#include "showroom/SelectionCar.h"

#include <string>

namespace jobs {

// Turns the selected car into an array index, or logs a warning and returns nothing, so callers
// must test the result before indexing.
std::optional<size_t> currentCar(std::string_view operation, size_t size) {
    const int car = SelectionCar::carroatual;
    // With size 12, car 11 is returned as 11, while 12 and -1 fall through to the warning.
    if (car >= 0 && size_t(car) < size) return size_t(car);
    std::string line(operation);
    if (car < 0)
        line += ": no car has been picked yet (SelectionCar.carroatual is -1); the per-car objects are left as they are";
    else
        line += ": the current car " + std::to_string(car) + " has no per-car objects here (" + std::to_string(size) +
                " entries); they are left as they are";
    logWarning(line);
    return std::nullopt;
}

}  // namespace jobs
