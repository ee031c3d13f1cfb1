// Goal: nothing that was typed is lost. Method: the voucher screen worked as a person works it; a crash is
// the draft's file as it is at that moment, copied beside the one that the living screen holds.
#include "apoyo/pantalla.h"
#include "screen/borrador.h"
#include "screen/borrador_campos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

using namespace quorvel;
using namespace quorvel::pruebas;
namespace fs = std::filesystem;

namespace {

using Textos = std::vector<std::string>;

std::vector<fs::path> archivos(const Pantalla& p) {
    return archivos_borrador(carpeta_borradores(p.f), grupo_de(p.f));
}
/// What a crash at this moment leaves behind, for a screen that starts afterwards.
void caida(const Pantalla& p, const Pantalla& siguiente) {
    const auto hay = archivos(p);
    ASSERT_FALSE(hay.empty());
    fs::create_directories(carpeta_borradores(siguiente.f));
    fs::copy_file(hay[0], carpeta_borradores(siguiente.f) / (grupo_de(siguiente.f) + "_caida.borrador"));
}
/// Everything on the screen but what belongs to the moment.
std::string todo(const Pantalla& p) {
    std::string texto;
    for (const auto& [nombre, valor] : campos_de_pantalla(p.f))
        if (nombre != "conjunto") texto += nombre + "=" + valor + "\n";
    const ui::ctlPlanilla& g = p.f.grdDetalle;
    for (int i = 0; i <= g.Rows(); ++i)
        for (int col = 0; col < g.Cols(); ++col) texto += g.TextMatrix(i, col) + "|";
    return texto + p.totales() + (g.NewRowPending() == 1 ? " pending" : "");
}
void medio_comprobante(Pantalla& p) {
    p.comprobante("1000");
    p.escribir("txtconcepto", "Ñandú; con\ttab y \\ barra");
    EXPECT_TRUE(p.celda(2, 1, "103001"));
    EXPECT_TRUE(p.celda(2, 2, "000012"));
    EXPECT_TRUE(p.celda(2, 3, "77"));
}

class Borradores : public ::testing::TestWithParam<apoyo::Motor> {};
INSTANTIATE_TEST_SUITE_P(Motores, Borradores, ::testing::ValuesIn(apoyo::MOTORES),
                         [](const auto& m) { return apoyo::nombre(m.param); });

TEST_P(Borradores, EveryCommittedCellIsThereAfterACrash) {
    Pantalla p(GetParam());
    p.abrir();
    EXPECT_TRUE(archivos(p).empty()) << "an empty screen is no draft";
    std::ofstream(p.carpeta + "/boleta.pdf") << "uno";
    medio_comprobante(p);
    p.escritorio.elegir_archivo(p.carpeta + "/boleta.pdf");
    p.pulsar("cmdadjunto_agregar");
    p.elegir("cmbdoc_libro", "FACTURA");
    EXPECT_EQ(p.f.grdDetalle.NewRowPending(), 1);
    ASSERT_EQ(archivos(p).size(), 1U);
    struct stat s {};
    ASSERT_EQ(::stat(archivos(p)[0].c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777U, 0600U);

    Pantalla q(p, 1);
    q.abrir();
    caida(p, q);
    EXPECT_EQ(borradores_libres(q.f).at(0).lineas, 3U);
    q.tecla("ctrl+r");
    EXPECT_EQ(todo(q), todo(p));
    EXPECT_EQ(q.f.lstadjunto.List(0), "boleta.pdf");
    EXPECT_EQ(archivos(q).size(), 1U) << "the draft went over into the living screen's own";
    EXPECT_TRUE(borradores_libres(q.f).empty());
    // it goes on as it was left: the row being added is finished, the voucher balances and is saved
    EXPECT_TRUE(q.celda(2, 3, "0"));
    EXPECT_TRUE(q.f.grdDetalle.move_to(0, 1));
    q.f.grdDetalle.RemoveRow(2);
    q.guardar();
    EXPECT_EQ(q.mensajes(), Textos{"Comprobante Ingresado y Mayorizado"});
    EXPECT_EQ(q.sql("select t_debe,comprobante_adjunto from ctcquorvel"),
              "1000|" + q.f.gstrcomprobante_adjunto);
    EXPECT_TRUE(archivos(q).empty()) << "saved";
}

TEST_P(Borradores, NewSearchAndExitCostOneKey) {
    Pantalla p(GetParam());
    p.abrir();
    p.comprobante("500");
    p.guardar();
    p.nuevo();
    medio_comprobante(p);
    const std::string escrito = todo(p);
    EXPECT_EQ(p.f.ctlRegistro1.Notice(), "") << "what was there before had been saved";
    p.nuevo();
    EXPECT_EQ(p.f.grdDetalle.Rows(), 0);
    EXPECT_EQ(p.f.ctlRegistro1.Notice(), "Lo anterior quedó sin grabar: Ctrl+R lo recupera");
    p.tecla("ctrl+r");
    EXPECT_EQ(todo(p) + p.f.ctlRegistro1.Notice(), escrito);
    p.buscar("1");
    EXPECT_EQ(p.f.grdDetalle.Rows(), 2);
    p.tecla("ctrl+r");
    EXPECT_EQ(todo(p), escrito);
    // the saved voucher changed and put aside comes back as the saved voucher, with its lock
    p.buscar("1");
    p.escribir("txtconcepto", "otra glosa");
    EXPECT_TRUE(p.celda(0, 3, "600"));
    const std::string cambiado = todo(p);
    p.mensajes();
    p.tecla("ctrl+r"); // the other one, this one goes aside
    EXPECT_EQ(todo(p), escrito);
    p.f.ctlRegistro1.press(ui::ctlRegistro::Function::Exit);
    p.abrir();
    p.tecla("ctrl+r");
    EXPECT_EQ(todo(p), escrito) << "the last one first";
    p.tecla("ctrl+r");
    EXPECT_EQ(todo(p), cambiado);
    EXPECT_FALSE(p.f.glbBanderaNuevo);
    EXPECT_EQ(p.sql("select bloqueo_usuario from ctcquorvel"), "1");
    EXPECT_TRUE(p.celda(1, 4, "600"));
    p.guardar();
    EXPECT_EQ(p.sql("select t_debe,concepto from ctcquorvel"), "600|otra glosa");
    EXPECT_EQ(archivos(p).size(), 1U);
    p.mensajes();
    p.tecla("ctrl+r");
    p.tecla("ctrl+r");
    EXPECT_EQ(p.mensajes(), Textos{"No hay un comprobante sin grabar que recuperar"});
    EXPECT_EQ(todo(p), escrito);
}

TEST(BorradorArchivos, BrokenFilesOtherWindowsAndOtherUsers) {
    Pantalla p, otro(p, 2);
    p.abrir();
    medio_comprobante(p);
    const fs::path vivo = archivos(p).at(0);
    const auto copiar = [&](const std::string& nombre, const std::string& bytes) {
        std::ofstream(carpeta_borradores(p.f) / (grupo_de(p.f) + "_" + nombre + ".borrador"),
                      std::ios::binary)
            << bytes;
    };
    std::ifstream entrada(vivo, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(entrada), {}};
    EXPECT_TRUE(borradores_libres(p.f).empty()) << "the living screen holds its own";
    // cut off anywhere, a draft still reads as what came before the cut, or is not offered at all
    std::size_t antes = 0;
    for (std::size_t largo = 0; largo <= bytes.size(); largo += largo < bytes.size() - 200 ? 97 : 1) {
        copiar("corte", bytes.substr(0, largo));
        const auto libres = borradores_libres(p.f);
        const std::size_t lineas = libres.empty() ? 0 : libres[0].lineas;
        EXPECT_GE(lineas, antes) << largo;
        antes = lineas;
    }
    EXPECT_EQ(antes, 3U);
    descartar_borrador(carpeta_borradores(p.f) / (grupo_de(p.f) + "_corte.borrador"));
    for (const char* basura : {"", "\n\n\n", "x", "0123456789abcdef campo\ta\tb\n"}) copiar("basura", basura);
    copiar("binario", std::string(5000, '\0'));
    std::string torcido = bytes;
    torcido[bytes.size() / 2] ^= 1;
    copiar("torcido", torcido);
    EXPECT_EQ(borradores_libres(p.f).size(), 1U) << "what stands before the damage";
    fs::create_symlink("/etc/passwd", carpeta_borradores(p.f) / (grupo_de(p.f) + "_enlace.borrador"));
    EXPECT_EQ(borradores_libres(p.f).size(), 1U);
    // another user of the same folder sees none of it
    otro.abrir();
    EXPECT_NE(grupo_de(p.f), grupo_de(otro.f));
    EXPECT_EQ(grupo_borrador("postgresql://ana:secreto@host:5432/base?x=1", 1, 2),
              grupo_borrador("postgresql://host:5432/base", 1, 2));
    EXPECT_NE(grupo_borrador("postgresql://host:5432/base", 1, 2),
              grupo_borrador("postgresql://host:5433/base", 1, 2));
}

TEST(BorradorArchivos, OnlyWhatChangedIsWritten) {
    Pantalla p;
    p.abrir();
    for (int i = 0; i < 5000; ++i)
        p.f.grdDetalle.AddItem(std::to_string(i + 1) + "\t101001\t\t1\t0\tlinea " + std::to_string(i));
    p.escribir("txtconcepto", "largo");
    const fs::path vivo = archivos(p).at(0);
    const auto antes = fs::file_size(vivo);
    EXPECT_GT(antes, 5000U * 20);
    EXPECT_TRUE(p.celda(2500, 5, "otra"));
    EXPECT_LT(fs::file_size(vivo) - antes, 400U);
    p.f.grdDetalle.RemoveRow(1000);
    p.escribir("txtconcepto", "largo 2");
    EXPECT_LT(fs::file_size(vivo) - antes, 1000U);
    Pantalla q(p, 1);
    q.abrir();
    caida(p, q);
    q.tecla("ctrl+r");
    EXPECT_EQ(todo(q), todo(p));
}

} // namespace
