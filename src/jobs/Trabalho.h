// The freight job: draws a job at the job board, sends the player to fetch the trailer and
// its load, and pays on delivery. Its current job is read by the GPS triggers and the trailer.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class Trabalho : public Component {
public:
    // The number of the drawn job, 0 to 4; indexes every per-job array.
    inline static int trabalhoatual = 0;
    // A freight job has been accepted and not yet finished.
    inline static bool condicaocarretinhatrabalho = false;

    static void describe(ComponentType<Trabalho>& type);
};
