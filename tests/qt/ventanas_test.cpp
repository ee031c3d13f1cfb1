#include "app/demo_run.h"
#include "app/recientes.h"
#include "pantalla_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLineEdit>

namespace quorvel {

using pruebas::Pantalla;
using pruebas::todas_las_formas;

namespace {

TEST(Ventanas, FontsAreThere) { EXPECT_FALSE(QFontDatabase::families().isEmpty()); }

// Goal: every layout fits its form. Method: open each form's window and list what does not match.
TEST(Ventanas, EveryFormBindsWithoutProblems) {
    Pantalla p;
    const auto formas = todas_las_formas(p.escritorio);
    EXPECT_EQ(p.escritorio.window_of(p.f())->problems(), std::vector<std::string>{});
    for (const auto& forma : formas) {
        qt::FormWindow ventana(*forma, nullptr);
        EXPECT_EQ(ventana.problems(), std::vector<std::string>{}) << forma->name();
        // Pictures to look at, when somebody wants them.
        if (const QString fotos = qEnvironmentVariable("QUORVEL_FOTOS"); !fotos.isEmpty())
            ventana.grab().save(fotos + '/' + QString::fromStdString(forma->name()) + ".png");
    }
}

TEST(Ventanas, BinderNamesWhatDoesNotFit) {
    qt::QtEscritorio e;
    struct Rara : ui::Form {
        explicit Rara(ui::Escritorio& e) : Form(e, "frmImprimir", "x") {}
        ui::TextBox falta{*this, "falta"};
        ui::Label cmdOK{*this, "cmdok"};
    } rara(e);
    const auto problemas = qt::FormWindow(rara, nullptr).problems();
    ASSERT_EQ(problemas.size(), 5u);
    EXPECT_EQ(problemas[0], "no widget for control falta");
    EXPECT_EQ(problemas[1], "wrong class for cmdok: QPushButton");
}

// Goal: a voucher by keys alone reaches the database. Method: type it into the window, save, read the rows.
TEST(Ventanas, KeysEnterAndSaveAVoucher) {
    Pantalla p;
    p.campo("cmbDocumento", "TRASPASO");
    p.campo("cmblibro", "CONTABLES");
    p.campo("txtconcepto", "Aporte inicial");
    p.ir_a("grdDetalle");
    p.celda(1, "101001");
    p.celda(3, "150000");
    p.celda(5, "caja");
    p.teclado.tecla(Qt::Key_Return);
    p.celda(1, "301001");
    p.celda(4, "150000");
    p.celda(5, "capital");
    p.teclado.tecla(Qt::Key_Return);
    EXPECT_EQ(p.f().lblTotalDebe.Caption(), "150.000");
    EXPECT_EQ(p.f().lblTotalhaber.Caption(), "150.000");
    p.teclado.tecla(Qt::Key_F5);
    EXPECT_EQ(p.mensajes, std::vector<std::string>{"Comprobante Ingresado y Mayorizado"});
    EXPECT_EQ(apoyo::filas(*p.db,
                           "select centro, debe_nacional, haber_nacional from ctdquorvel order by secuencia"),
              "101001|150000|0;301001|0|150000");
}

TEST(Ventanas, RefusedCellKeepsTheEditWithOneMessage) {
    Pantalla p;
    p.ir_a("grdDetalle");
    p.teclado.escribir("999999");
    p.teclado.tecla(Qt::Key_Tab);
    EXPECT_EQ(p.mensajes.size(), 1u);
    EXPECT_TRUE(p.f().grdDetalle.EditActive());
    EXPECT_EQ(p.grilla().editor().text(), "999999");
    EXPECT_TRUE(p.grilla().editor().hasFocus());
    p.teclado.tecla(Qt::Key_Escape);
    EXPECT_FALSE(p.f().grdDetalle.EditActive());
    EXPECT_TRUE(p.grilla().hasFocus());
}

// Goal: a block from a spreadsheet goes through the clipboard and the key rules. Method: Ctrl+V in the
// window.
TEST(Ventanas, ABlockOfASpreadsheetIsPastedIntoTheGrid) {
    Pantalla p;
    const ui::ctlPlanilla& g = p.f().grdDetalle;
    const auto pegar = [&](const std::string& texto) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(texto));
        p.teclado.tecla(Qt::Key_V, Qt::ControlModifier);
    };
    p.ir_a("grdDetalle");
    pegar("101001\t\t$ 1.500\t\tCaja ñ\r\n301001\t\t\t1500\tCapital\r\n");
    p.teclado.tecla(Qt::Key_Down);
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 3) + g.TextMatrix(0, 5) + g.TextMatrix(1, 4), "1.500CAJA Ñ1.500");
    EXPECT_EQ(p.f().lblTotalDebe.Caption() + "|" + p.f().lblTotalhaber.Caption(), "1.500|1.500");
    while (g.Col() != 1) p.teclado.tecla(Qt::Key_Left);
    pegar("109001\t\t7\n999999\t\t8\n101001\t\t9\n"); // stops where a cell is refused
    EXPECT_EQ(p.mensajes, std::vector<std::string>{"Cuenta no válida"});
    EXPECT_EQ(p.grilla().editor().text(), "999999");
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(p.f().lblTotalDebe.Caption(), "1.507");
    p.teclado.tecla(Qt::Key_Escape);
    p.teclado.tecla(Qt::Key_Escape);
    std::string muchas;
    for (int i = 0; i < 5000; ++i) muchas += "101001\t\t2\t\tuna\n";
    pegar(muchas);
    p.teclado.tecla(Qt::Key_Down);
    EXPECT_EQ(g.Rows(), 5003);
    EXPECT_EQ(p.f().lblTotalDebe.Caption(), "11.507");
    EXPECT_EQ(p.mensajes.size(), 1U);
}

TEST(Ventanas, LookupInsideACell) {
    Pantalla p;
    p.ir_a("grdDetalle");
    p.teclado.escribir("1");
    std::string abierta;
    p.al_abrir = [&](qt::FormWindow& ventana) {
        abierta = ventana.form().name();
        auto& lista = dynamic_cast<ui::ctlConsulta&>(*ventana.form().find("ctlConsulta1"));
        ventana.form().set_active(&lista);
        p.teclado.tecla(Qt::Key_Return);
    };
    p.teclado.tecla(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(abierta, "frmBuscaCentro");
    EXPECT_EQ(p.mensajes, std::vector<std::string>{});
    EXPECT_EQ(p.f().grdDetalle.TextMatrix(0, 1), "101001");
    // The keys are back in the grid.
    EXPECT_EQ(Teclado::destino(), &p.grilla().focus_target());
    QApplication::processEvents(); // the lookup's window still gets its timers; its list is gone
}

TEST(Recientes, PasswordsAreNotKept) {
    EXPECT_EQ(sin_clave("postgresql://ana:secreta@servidor/conta"), "postgresql://ana@servidor/conta");
    EXPECT_EQ(sin_clave("postgresql://servidor/conta?user=ana&password=s"),
              "postgresql://servidor/conta?user=ana");
    EXPECT_EQ(sin_clave("sqlite:/tmp/a.db"), "sqlite:/tmp/a.db");
}

} // namespace

} // namespace quorvel
