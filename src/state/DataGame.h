// The game's shared state: money, owned cars, chosen parts and the suspension flags, held in
// class-level fields. The component keeps one "DATA" object alive across scene loads and
// loads (or seeds) every state key from the progress store when it starts.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <array>
#include <string_view>
#include <vector>

class DataGame : public Component {
public:
    // The objects tagged "DATA" found by the creation hook.
    std::vector<ObjectRef> Datas;

    inline static float SuspensionRear = 0;
    inline static float SuspensionFront = 0;
    inline static float Result = 0;
    inline static int RodasIndex = 0;
    inline static int IndexCaixas = 0;
    inline static int indexsomtextura = 0;
    inline static int SelectionIndexCar = 0;
    // Car N (1 to 15) is entry N - 1: owned flags derived by the showroom, and stored ownership.
    inline static std::array<bool, 15> Carro{};
    inline static std::array<float, 15> CarroFloat{1};
    inline static bool Fixa = false, Media = false, Baixa = false, Original = false;
    inline static float FixaFloat = 0, MediaFloat = 0, BaixaFloat = 0, OriginalFloat = 0;
    inline static bool UsarFixa = false, UsarMedia = false, UsarBaixa = false, UsarOriginal = false;
    inline static float UsarFixaFloat = 0, UsarMediaFloat = 0, UsarBaixaFloat = 0, UsarOriginalFloat = 0;
    inline static bool jetbool = false;
    inline static float jetfloat = 0;
    inline static float somcomprado = 0;
    inline static float rodacomprada = 0;

    static constexpr int CarCount = 15;
    // The store key of car N (1 to 15): "Carro1" ... "Carro15".
    static const char* carKey(int n);
    // Whether a store key belongs to the game state (the thirty keys the start hook loads), so
    // other components can refuse to store their own choices under it.
    static bool isStateKey(std::string_view key);
    // Back to the class defaults (a fresh process); the test fixture calls it.
    static void resetClassState();

    static void describe(ComponentType<DataGame>& type);

protected:
    void onCreate() override;
    void onStart() override;
};
