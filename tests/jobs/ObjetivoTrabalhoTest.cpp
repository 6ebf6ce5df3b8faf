// The job objective line and the completion notice on the jobs scene: each job's steps read as
// the player meets them, with the distance from the player, and each pay brings its notice for
// a few seconds; no line while no job runs.
#include "jobs/ObjetivoTrabalho.h"

#include "JobsScene.h"
#include "showroom/SelectionCar.h"
#include "state/DataGame.h"

namespace {

// Checks what two labels tell the player while jobs are stepped through, either by clicking panel
// buttons or by calling the job components directly. A step is followed by at least one frame
// before the labels are read, since the text is checked only after the scene has updated. line()
// and notice() return "(hidden)" for a label that is switched off, so old text left in it can't
// pass for a shown message. Expected places and pay are read from the job itself, because the draw
// is random. The distance rounding is tested apart, through a static call.
class ObjetivoTrabalhoTest : public JobsSceneTest {
protected:
    std::string line() { return shown("UI/Objective") ? component<TextLabel>("UI/Objective").text : std::string("(hidden)"); }
    std::string notice() { return shown("UI/JobDone") ? component<TextLabel>("UI/JobDone").text : std::string("(hidden)"); }
    // The player stands 1234 m east of the zone the step ends in.
    void standAwayFrom(const std::string& zone) {
        object("Player").setPosition(at(zone) + Vec3(1234, 0, 0));
        frames(1);
    }
};

TEST_F(ObjetivoTrabalhoTest, DistancesReadInMetresThenInKilometresWithAComma) {
    // Below 995 m the text rounds to the nearest ten, halves upwards: 4 gives 0, 5 gives 10, 994
    // gives 990. 995 would round to 1000 m, so kilometres with one decimal start there, and 1250 m
    // reads 1,3. A negative distance reads as zero.
    const std::pair<float, const char*> cases[] = {
        {0, "0 m"},      {4, "0 m"},       {5, "10 m"},      {849, "850 m"},     {994, "990 m"},
        {995, "1,0 km"}, {1234, "1,2 km"}, {1250, "1,3 km"}, {12345, "12,3 km"}, {-3, "0 m"},
    };
    for (const auto& [metres, text] : cases) EXPECT_EQ(ObjetivoTrabalho::distanceText(metres), text) << metres;
}

TEST_F(ObjetivoTrabalhoTest, FreightStepsNameThePlacesAndThePayIsNoticedForFourSeconds) {
    frames(1);
    EXPECT_EQ(line(), "(hidden)") << "no job, no line";
    for (const char* p : {"UI/JobBoard", "UI/FreightPickUp", "UI/FreightDelivery"}) object(p).setActive(true);
    auto& job = component<Trabalho>("Jobs/Freight");
    job.buscartrabalho();
    frames(1);
    EXPECT_EQ(line(), "(hidden)") << "a job drawn but not taken";
    // Kept from the draw on, so that the place names and the pay checked below belong to one and
    // the same job.
    const auto t = size_t(Trabalho::trabalhoatual);
    ASSERT_TRUE(component<Button>("UI/JobBoard/Accept").click());
    standAwayFrom("Zones/FreightPickUp");
    EXPECT_EQ(line(), "Busque a carga em " + job.ondevaibuscar[t] + " \xE2\x80\x94 1,2 km");
    object("Player").setPosition(at("Zones/FreightPickUp") + Vec3(0, 5, 300));
    frames(1);
    EXPECT_EQ(line(), "Busque a carga em " + job.ondevaibuscar[t] + " \xE2\x80\x94 300 m") << "the height plays no part";

    ASSERT_TRUE(component<Button>("UI/FreightPickUp/Take").click());
    standAwayFrom("Zones/FreightDelivery");
    EXPECT_EQ(line(), "Leve a carga até " + job.ondevailevar[t] + " \xE2\x80\x94 1,2 km");
    EXPECT_EQ(notice(), "(hidden)");

    ASSERT_TRUE(component<Button>("UI/FreightDelivery/Finish").click());
    frames(1);
    EXPECT_EQ(line(), "(hidden)");
    EXPECT_EQ(notice(), "Frete concluído: você ganhou " + std::to_string(job.valoresfretes[t]));
    frames(230);  // 3.85 s
    EXPECT_NE(notice(), "(hidden)");
    // With the frame run right after the click, this makes 243 frames, or 4.05 s, just past the
    // notice's four seconds.
    frames(12);
    EXPECT_EQ(notice(), "(hidden)");
}

TEST_F(ObjetivoTrabalhoTest, RidesDeliveriesAndGasEachReadTheirStep) {
    auto& ride = component<UBRETAXI>("Jobs/RideHailing");
    ride.buscartrabalho();
    ride.trabalharcelular();
    frames(1);
    // rfind with position 0 tests only how the text starts. The distance after the dash is left
    // open, as the player is not placed at a known spot here.
    EXPECT_EQ(line().rfind("Busque o passageiro em Ponto " + std::to_string(ride.pickUpPlace()) + " \xE2\x80\x94 ", 0), 0u) << line();
    ride.pegarcliente();
    frames(1);
    EXPECT_EQ(line().rfind("Leve o passageiro até Ponto " + std::to_string(ride.dropOffPlace()) + " \xE2\x80\x94 ", 0), 0u) << line();
    ride.entregaretrabalhar();
    frames(1);
    EXPECT_EQ(notice(), "Corrida concluída: você ganhou 400");
    EXPECT_EQ(line().rfind("Busque o passageiro em ", 0), 0u) << "the next passenger at once: " << line();
    // About 4.2 s, enough for the ride's notice to go, so that a notice caused by the reward call
    // alone would be seen.
    frames(250);
    ASSERT_EQ(notice(), "(hidden)");
    ride.ganharecompensa();
    frames(1);
    EXPECT_EQ(notice(), "(hidden)") << "a reward alone is no ride";
    ride.parardetrabalhar();
    frames(1);
    EXPECT_EQ(line(), "(hidden)");

    auto& moto = component<Trabalhomoto>("Jobs/Moto");
    moto.buscartrabalho();
    moto.trabalharcelular();
    frames(1);
    const std::string pickUp = Trabalhomoto::pickUpPlace() == 0 ? "Pizzaria" : "Lanchonete";
    EXPECT_EQ(line().rfind("Busque o pedido em " + pickUp, 0), 0u) << line();
    moto.trabalhar();
    frames(1);
    EXPECT_EQ(line().rfind("Entregue o pedido em Casa " + std::to_string(moto.deliveryPlace()), 0), 0u) << line();
    // One label serves all the jobs, so this one is stopped before the gas job starts writing to
    // it.
    moto.cancelartrabalho();

    // The gas job swaps the picked car for its truck, so a car has to be picked first.
    SelectionCar::carroatual = 0;
    auto& gas = component<trabalhogas>("Jobs/Gas");
    gas.trabalhar();
    frames(1);
    EXPECT_EQ(line().rfind("Entregue o gás em Cliente " + std::to_string(gas.entrega) + " (1 de 6)", 0), 0u) << line();
    // Six deliveries empty a load. No frame runs in between, so only the state after the sixth is
    // read, and the notice names 90, the pay of a single delivery.
    for (int i = 0; i < 6; ++i) gas.proximaentrega();
    frames(1);
    EXPECT_EQ(notice(), "Carga toda entregue: você ganhou 90");
    EXPECT_EQ(line().rfind("Volte para carregar em Depósito \xE2\x80\x94 ", 0), 0u) << line();
    gas.cancelartrabalho();
    frames(1);
    EXPECT_EQ(line(), "(hidden)");
}

}  // namespace
