#include "apoyo/empresa.h"
#include "apoyo/sesiones.h"
#include "app/demo_run.h"
#include "app/recientes.h"
#include "app/teclado.h"
#include "host/clsQuorvel.h"
#include "qt/FormWindow.h"
#include "qt/GridView.h"
#include "qt/QtEscritorio.h"
#include "qt/report/QtReportPrinter.h"
#include "screen/asistentes/frmAsistente.h"
#include "screen/asistentes/frmAsistente2.h"
#include "screen/consultas/formas_codigo.h"
#include "screen/consultas/frmBuscaQuorvel.h"
#include "screen/frmQuorvel.h"
#include "screen/papeles/frmImprimir.h"
#include "screen/papeles/frmcheque.h"
#include "screen/papeles/frmfactura.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>

namespace quorvel {

namespace {

const Fecha HOY = std::chrono::year(2024) / 6 / 15;

/// The voucher screen of the small company in a real window.
struct Pantalla {
    std::unique_ptr<clsConexion> db = apoyo::crear_empresa(apoyo::Motor::sqlite);
    std::string carpeta = apoyo::carpeta_nueva();
    std::unique_ptr<clsConexion> reporte = abrir_sesion_informes(carpeta + "/print.db");
    qt::QtEscritorio escritorio;
    qt::PdfReportPrinter impresor{carpeta};
    RelojFijo reloj{HOY};
    std::unique_ptr<ObjetoHost> objeto = crear_objeto("clsQuorvel", {escritorio, reloj, impresor, carpeta});
    Teclado teclado;
    std::vector<std::string> mensajes;
    std::function<void(qt::FormWindow&)> al_abrir;
    QTimer vigia;

    Pantalla() {
        objeto->let_glbEmpresa(1);
        objeto->let_glbUsuario(1);
        objeto->let_glbPermiso("11111");
        objeto->set_glbdb(db.get());
        objeto->set_glbdbReport(reporte.get());
        EXPECT_EQ(dynamic_cast<clsQuorvel&>(*objeto).ShowForm(), S_OK) << objeto->descripcion_error();
        QObject::connect(&vigia, &QTimer::timeout, &vigia, [this] { vigilar(); });
        vigia.start(10);
    }
    /// Every box is noted and closed, so that none can hang the test.
    void vigilar() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* caja = qobject_cast<QMessageBox*>(modal)) {
            mensajes.push_back(caja->text().toStdString());
            caja->defaultButton() != nullptr ? caja->accept() : caja->reject();
        } else if (auto* ventana = dynamic_cast<qt::FormWindow*>(modal)) {
            auto accion = std::exchange(al_abrir, nullptr);
            if (accion)
                accion(*ventana);
            else
                ventana->reject();
        }
    }
    frmQuorvel& f() { return objeto->pantalla(); }
    void ir_a(const std::string& nombre) {
        for (int i = 0; i < 60 && (!f().active_control() || f().active_control()->name() != nombre); ++i)
            teclado.tecla(Qt::Key_Tab);
        ASSERT_TRUE(f().active_control());
        ASSERT_EQ(f().active_control()->name(), nombre);
    }
    void campo(const std::string& nombre, const std::string& texto) {
        ir_a(nombre);
        teclado.escribir(texto);
    }
    void celda(int columna, const std::string& texto) {
        for (int i = 0; i < f().grdDetalle.Cols() && f().grdDetalle.Col() != columna; ++i)
            teclado.tecla(Qt::Key_Tab);
        teclado.escribir(texto);
    }
    qt::GridView& grilla() { return *escritorio.window_of(f())->findChild<qt::GridView*>("grdDetalle"); }
};

TEST(Ventanas, FontsAreThere) { EXPECT_FALSE(QFontDatabase::families().isEmpty()); }

// Goal: every layout fits its form. Method: open each form's window and list what does not match.
TEST(Ventanas, EveryFormBindsWithoutProblems) {
    Pantalla p;
    ui::Escritorio& e = p.escritorio;
    std::vector<std::unique_ptr<ui::Form>> formas;
    formas.push_back(std::make_unique<frmBuscaCentro>(e));
    formas.push_back(std::make_unique<frmBuscaAuxiliar>(e));
    formas.push_back(std::make_unique<frmpersona>(e));
    formas.push_back(std::make_unique<frmcuenta>(e));
    formas.push_back(std::make_unique<frmBuscaImpuesto>(e));
    formas.push_back(std::make_unique<frmBuscaQuorvel>(e));
    formas.push_back(std::make_unique<frmAsistente>(e));
    formas.push_back(std::make_unique<frmAsistente2>(e));
    formas.push_back(std::make_unique<frmImprimir>(e));
    formas.push_back(std::make_unique<frmcheque>(e, EntradaCheque{}));
    formas.push_back(std::make_unique<frmfactura>(e, EntradaFactura{}));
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
}

TEST(Recientes, PasswordsAreNotKept) {
    EXPECT_EQ(sin_clave("postgresql://ana:secreta@servidor/conta"), "postgresql://ana@servidor/conta");
    EXPECT_EQ(sin_clave("postgresql://servidor/conta?user=ana&password=s"),
              "postgresql://servidor/conta?user=ana");
    EXPECT_EQ(sin_clave("sqlite:/tmp/a.db"), "sqlite:/tmp/a.db");
}

} // namespace

} // namespace quorvel
