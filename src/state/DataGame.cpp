// The single game-state object and the load-or-seed of the thirty state keys.
#include "state/DataGame.h"

#include "platform/core/Engine.h"
#include "platform/store/ProgressStore.h"

namespace {

// A float key: read into the field when stored, otherwise written from it.
void loadOrSeed(ProgressStore& store, const char* key, float& field) {
    if (store.hasKey(key))
        field = store.getFloat(key);
    else
        store.setFloat(key, field);
}

void loadOrSeed(ProgressStore& store, const char* key, int& field) {
    if (store.hasKey(key))
        field = store.getInt(key);
    else
        store.setInt(key, field);
}

}  // namespace

const char* DataGame::carKey(int n) {
    static const char* keys[CarCount] = {"Carro1", "Carro2",  "Carro3",  "Carro4",  "Carro5",  "Carro6",  "Carro7", "Carro8",
                                         "Carro9", "Carro10", "Carro11", "Carro12", "Carro13", "Carro14", "Carro15"};
    return n >= 1 && n <= CarCount ? keys[n - 1] : "";
}

bool DataGame::isStateKey(std::string_view key) {
    static const char* const others[] = {"Suspension",   "WheelTransform", "texturesom", "somComprado", "SomObject",
                                         "Dinheiro",     "jetbool",        "SuspFixa",   "SuspMedia",   "SuspBaixa",
                                         "SuspOriginal", "UsarFixa",       "UsarBaixa",  "UsarMedia",   "UsarOriginal"};
    for (const char* k : others)
        if (key == k) return true;
    for (int n = 1; n <= CarCount; ++n)
        if (key == carKey(n)) return true;
    return false;
}

void DataGame::resetClassState() {
    SuspensionRear = SuspensionFront = Result = 0;
    RodasIndex = IndexCaixas = indexsomtextura = SelectionIndexCar = 0;
    Carro.fill(false);
    CarroFloat.fill(0);
    CarroFloat[0] = 1;
    Fixa = Media = Baixa = Original = false;
    FixaFloat = MediaFloat = BaixaFloat = OriginalFloat = 0;
    UsarFixa = UsarMedia = UsarBaixa = UsarOriginal = false;
    UsarFixaFloat = UsarMediaFloat = UsarBaixaFloat = UsarOriginalFloat = 0;
    jetbool = false;
    jetfloat = somcomprado = rodacomprada = 0;
}

void DataGame::onCreate() {
    const std::vector<SceneObject*> found = engine().findObjectsWithTag("DATA");
    Datas.assign(found.begin(), found.end());
    // Two or more: the first in search order goes, whichever it is; only ever one.
    if (Datas.size() >= 2) engine().destroy(Datas.front());
    object().keepAcrossLoads();
}

void DataGame::onStart() {
    ProgressStore& s = store();
    // "Suspension" fills (or is written from) both values, rear first.
    if (s.hasKey("Suspension")) {
        SuspensionRear = s.getFloat("Suspension");
        SuspensionFront = s.getFloat("Suspension");
    } else {
        s.setFloat("Suspension", SuspensionRear);
        s.setFloat("Suspension", SuspensionFront);
    }
    loadOrSeed(s, "WheelTransform", RodasIndex);
    loadOrSeed(s, "texturesom", indexsomtextura);
    // The one integer key held in a float field.
    if (s.hasKey("somComprado"))
        somcomprado = float(s.getInt("somComprado"));
    else
        s.setInt("somComprado", int(somcomprado));
    loadOrSeed(s, "SomObject", IndexCaixas);
    loadOrSeed(s, "Dinheiro", Result);
    for (int n = 1; n <= CarCount; ++n) loadOrSeed(s, carKey(n), CarroFloat[n - 1]);
    loadOrSeed(s, "jetbool", jetfloat);
    loadOrSeed(s, "SuspFixa", FixaFloat);
    loadOrSeed(s, "SuspMedia", MediaFloat);
    loadOrSeed(s, "SuspBaixa", BaixaFloat);
    loadOrSeed(s, "SuspOriginal", OriginalFloat);
    loadOrSeed(s, "UsarFixa", UsarFixaFloat);
    // "UsarBaixa" comes before "UsarMedia" here, unlike the two rows above.
    loadOrSeed(s, "UsarBaixa", UsarBaixaFloat);
    loadOrSeed(s, "UsarMedia", UsarMediaFloat);
    loadOrSeed(s, "UsarOriginal", UsarOriginalFloat);
}

void DataGame::describe(ComponentType<DataGame>&) {}
