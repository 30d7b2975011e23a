#include "shell/forms/main_menu.h"

namespace shell {
namespace {
QKeySequence ctrl(Qt::Key k) { return QKeySequence(Qt::CTRL | k); }
}  // namespace

const std::vector<MenuEntry>& mainMenu() {
    static const std::vector<MenuEntry> m{
        {QStringLiteral("&Rogal|Numerologia"), QStringLiteral("numerologia"), QStringLiteral("nume"), {}},
        {QStringLiteral("&Rogal|Konfiguracja programu"), QStringLiteral("konfiguracja"), QStringLiteral("konf"), {}},
        {QStringLiteral("&Rogal|Użytkownicy systemu"), QStringLiteral("uzytkownicy"), QStringLiteral("uzyt"), {}},
        {QStringLiteral("&Rogal|Firmy"), QStringLiteral("firmy"), {}, {}},
        {QStringLiteral("&Rogal|Administrator systemu"), QStringLiteral("administrator"), {}, {}, true},
        {QStringLiteral("&Rogal|KoniecPracy"), QStringLiteral("koniec"), {}, ctrl(Qt::Key_X)},

        {QStringLiteral("&Słowniki|Kontrahenci|Lista kontrahentów"), QStringLiteral("kontrahenci"), QStringLiteral("kont"), {}},
        {QStringLiteral("&Słowniki|Kontrahenci|Kontrahenci -> Wyroby"), QStringLiteral("kontrtow"), QStringLiteral("kont"), {}},
        {QStringLiteral("&Słowniki|Kontrahenci|Handlowcy -> Kontrahenci"), QStringLiteral("kontrhand"), QStringLiteral("kont"), {}},
        {QStringLiteral("&Słowniki|Punkty własne"), QStringLiteral("punkty_wlasne"), QStringLiteral("punk"), {}},
        {QStringLiteral("&Słowniki|Cennik Specjalny"), QStringLiteral("cennik_specjalny"), QStringLiteral("cenn"), {}},
        {QStringLiteral("&Słowniki|Rachunki bankowe"), QStringLiteral("banki"), {}, {}},
        {QStringLiteral("&Słowniki|Wyroby gotowe"), QStringLiteral("towary_G"), QStringLiteral("wyro"), {}},
        {QStringLiteral("&Słowniki|Półprodukty - produkcja w toku"), QStringLiteral("towary_P"), QStringLiteral("polp"), {}},
        {QStringLiteral("&Słowniki|Surowce / Materiały"), QStringLiteral("towary_S"), QStringLiteral("suro"), {}},
        {QStringLiteral("&Słowniki|Opakowania"), QStringLiteral("towary_O"), QStringLiteral("opak"), {}},
        {QStringLiteral("&Słowniki|Towary"), QStringLiteral("towary_T"), {}, {}},
        {QStringLiteral("&Słowniki|Koszty pozostałe"), QStringLiteral("koszty"), {}, {}},
        {QStringLiteral("&Słowniki|PKWiU"), QStringLiteral("pkwiu"), QStringLiteral("pkwi"), {}},
        {QStringLiteral("&Słowniki|Kierowcy"), QStringLiteral("kierowcy"), {}, {}},
        {QStringLiteral("&Słowniki|Handlowcy"), QStringLiteral("handlowcy"), {}, {}},
        {QStringLiteral("&Słowniki|Trasy"), QStringLiteral("trasy"), QStringLiteral("tras"), {}},
        {QStringLiteral("&Słowniki|Receptury|Ciasta"), QStringLiteral("ciasta"), QStringLiteral("rece"), {}},
        {QStringLiteral("&Słowniki|Receptury|Wyroby / Półprodukty"), QStringLiteral("receptury"), QStringLiteral("rece"), {}},
        {QStringLiteral("&Słowniki|Dzieże"), QStringLiteral("dzieze"), {}, {}},
        {QStringLiteral("&Słowniki|Zamówienia stałe|Tygodniowe"), QStringLiteral("zamowienia_tyg"), QStringLiteral("zamo"), {}},
        {QStringLiteral("&Słowniki|Zamówienia stałe|Weekend`owe"), QStringLiteral("zamowienia_week"), QStringLiteral("zamo"), {}},
        {QStringLiteral("&Słowniki|Zamówienia stałe|Dzienne"), QStringLiteral("zamowienia_dzien"), QStringLiteral("zamo"), {}},
        {QStringLiteral("&Słowniki|Novix - Grupy towarowe"), QStringLiteral("novix_grupy"), {}, {}},

        {QStringLiteral("&Dokumenty|Dzienny dowód dostawy|Nowy dokument"), QStringLiteral("dd_nowy"), QStringLiteral("dowo"), ctrl(Qt::Key_D)},
        {QStringLiteral("&Dokumenty|Dzienny dowód dostawy|Lista zatwierdzonych dokumentów"), QStringLiteral("dd_zatwierdzone"), QStringLiteral("dowo"), {}},
        {QStringLiteral("&Dokumenty|Dzienny dowód dostawy|Zatwierdzenie dowodu dostawy"), QStringLiteral("dd_zatwierdzanie"), QStringLiteral("dowo"), {}},
        {QStringLiteral("&Dokumenty|Dzienny dowód dostawy|Kopiowanie dokumentów"), QStringLiteral("dd_kopiowanie"), QStringLiteral("dowo"), {}},
        {QStringLiteral("&Dokumenty|Dzienny dowód dostawy|Tworzenie dowodów na podstawie zamówień"), QStringLiteral("dd_z_zamowien"), QStringLiteral("dowo"), {}},
        {QStringLiteral("&Dokumenty|Faktura Vat|Nowy dokument"), QStringLiteral("fv_nowy"), QStringLiteral("fakt"), ctrl(Qt::Key_F)},
        {QStringLiteral("&Dokumenty|Faktura Vat|Lista wystawionych dokumentów Fa Vat"), QStringLiteral("fv_rejestr"), QStringLiteral("fakt"), {}},
        {QStringLiteral("&Dokumenty|Faktura Vat|Kopiowanie dokumentów"), QStringLiteral("fv_kopiowanie"), QStringLiteral("fakt"), {}},
        {QStringLiteral("&Dokumenty|Wydanie wewnętrzne|Nowy dokument"), QStringLiteral("ww_nowy"), QStringLiteral("wyda"), ctrl(Qt::Key_W)},
        {QStringLiteral("&Dokumenty|Wydanie wewnętrzne|Lista wystawionych dokumentów"), QStringLiteral("ww_lista"), QStringLiteral("wyda"), {}},
        {QStringLiteral("&Dokumenty|Zakup|Nowy dokument"), QStringLiteral("fz_nowy"), QStringLiteral("zaku"), ctrl(Qt::Key_Z)},
        {QStringLiteral("&Dokumenty|Zakup|Korekta zakupu"), QStringLiteral("fz_korekta"), QStringLiteral("zaku"), ctrl(Qt::Key_K)},
        {QStringLiteral("&Dokumenty|Zakup|Lista wystawionych dokumentów"), QStringLiteral("fz_lista"), QStringLiteral("zaku"), {}},
        {QStringLiteral("&Dokumenty|Protokół rozbieżności|Nowy dokument"), QStringLiteral("prr_nowy"), QStringLiteral("prot"), {}},
        {QStringLiteral("&Dokumenty|Protokół rozbieżności|Lista wystawionych dokumentów"), QStringLiteral("prr_lista"), QStringLiteral("prot"), {}},
        {QStringLiteral("&Dokumenty|Zlecenie na produkcję|Nowy dokument"), QStringLiteral("zp_nowy"), QStringLiteral("prod"), ctrl(Qt::Key_P)},
        {QStringLiteral("&Dokumenty|Zlecenie na produkcję|Lista wystawionych dokumentów"), QStringLiteral("zp_lista"), QStringLiteral("prod"), {}},
        {QStringLiteral("&Dokumenty|Inwentaryzacja|Nowy dokument"), QStringLiteral("inw_nowy"), {}, {}},
        {QStringLiteral("&Dokumenty|Inwentaryzacja|Lista wystawionych dokumentów"), QStringLiteral("inw_lista"), {}, {}},
        {QStringLiteral("&Dokumenty|Opakowania wg kontrahenta"), QStringLiteral("opakowania"), {}, {}},
        {QStringLiteral("&Dokumenty|Utargi (punkty własne)"), QStringLiteral("utargi"), {}, {}},

        {QStringLiteral("&Zestawienia|Sprzedaż pieczywa|...na podstawie dowodów dostaw"), QStringLiteral("sprzedaz_dd"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Sprzedaż pieczywa|...na podstawie Faktur Vat"), QStringLiteral("sprzedaz_fv"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Sprzedaż pieczywa|...na podstawie dokumentów WW"), QStringLiteral("sprzedaz_ww"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Sprzedaż pieczywa|...sumarycznie (Dowody Dostaw + Wydania Wewnętrzne)"), QStringLiteral("sprzedaz_dd_ww"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Sprzedaż pieczywa|...sumarycznie (Faktury VAT + Wydania Wewnętrzne)"), QStringLiteral("sprzedaz_fv_ww"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Rentowność kontrahentów"), QStringLiteral("rentownosc"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Zestawienie marży detalicznej"), QStringLiteral("marza"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Handlowcy|Sprzedaż netto za okres"), QStringLiteral("handlowcy_sprzedaz"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Kierowcy|...wg kierowcy - szczegółowo"), QStringLiteral("kierowcy_szczegolowo"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Kierowcy|...wg kierowcy - saldo"), QStringLiteral("kierowcy_saldo"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Kierowcy|...prowizja od sprzedaży (wg kierowcy)"), QStringLiteral("prowizja_kierowca"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Kierowcy|...prowizja od sprzedaży (wg trasy)"), QStringLiteral("prowizja_trasa"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Zestawienie zakupów wg dostawcy"), QStringLiteral("zakupy_dostawca"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Rozliczenia produkcyjne|Sumaryczne zestawienie produkcji"), QStringLiteral("produkcja_suma"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Rozliczenia produkcyjne|Rozliczenie produkcji wg masy wyrobu"), QStringLiteral("produkcja_masa"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Kontrahenci"), QStringLiteral("wyciag_kontrahentow"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Asortyment"), QStringLiteral("raport_asortyment"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Surowiec"), QStringLiteral("raport_surowiec"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Receptury|Lista receptur"), QStringLiteral("receptury_lista"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Receptury|Specyfikacja Receptury"), QStringLiteral("receptury_specyfikacja"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Rejestr|Sprzedaży - Faktury VAT"), QStringLiteral("rejestr_sprzedazy"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Rejestr|Rejestr zakupu"), QStringLiteral("rejestr_zakupu"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Rejestr|Sprzedaży - WW"), QStringLiteral("rejestr_ww"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Rejestr|Sprzedaży - Faktury VAT (bez szczegółów)"), QStringLiteral("rejestr_fv_bez"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Kontrola braków numeracji|...dla dokumentów FaVAT (Sprzedaż)"), QStringLiteral("braki_fa"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Kontrola braków numeracji|...dla dokumentów FaVAT-KOR (Sprzedaż)"), QStringLiteral("braki_kor"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Sumowanie dokumentów"), QStringLiteral("sumowanie"), QStringLiteral("zest"), ctrl(Qt::Key_S)},
        {QStringLiteral("&Zestawienia|Zamówienia"), QStringLiteral("zamowienia_wydruki"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|&Historia stanów magazynowych"), QStringLiteral("historia"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Wydruk stanów magazynu surowca"), QStringLiteral("stany_surowca"), QStringLiteral("zest"), {}},
        {QStringLiteral("&Zestawienia|Raport stanów surowca na dzień..."), QStringLiteral("stany_na_dzien"), QStringLiteral("zest"), {}},

        {QStringLiteral("Płatności|Rejestr dokumentów nierozliczonych"), QStringLiteral("platnosci_rejestr"), QStringLiteral("plat"), {}},
        {QStringLiteral("Płatności|Lista transakcji"), QStringLiteral("transakcje"), QStringLiteral("plat"), {}},
        {QStringLiteral("Płatności|Raporty dobowe"), QStringLiteral("raporty_dobowe"), QStringLiteral("plat"), {}},
        {QStringLiteral("Płatności|aKonto kontrahenta"), QStringLiteral("akonto"), QStringLiteral("plat"), {}},

        {QStringLiteral("&Inne|Historia programu"), QStringLiteral("historia_programu"), {}, {}},
        {QStringLiteral("&Inne|&Zrób kopię bezpieczeństwa"), QStringLiteral("kopia"), QStringLiteral("arch"), {}},
        {QStringLiteral("&Inne|&Odtwórz z kopii"), QStringLiteral("odtworz"), QStringLiteral("arch"), {}},
        {QStringLiteral("&Inne|Zmiana daty pracy systemu"), QStringLiteral("data_pracy"), {}, ctrl(Qt::Key_A)},
        {QStringLiteral("&Inne|Zmiana firmy"), QStringLiteral("zmiana_firmy"), {}, {}},
        {QStringLiteral("&Inne|Zamknięcie roku"), QStringLiteral("zamkniecie_roku"), QStringLiteral("zamk"), {}},
        {QStringLiteral("&Inne|Otwarcie roku"), QStringLiteral("otwarcie_roku"), QStringLiteral("zamk"), {}},
        {QStringLiteral("&Inne|Czyszczenie zbiorów"), QStringLiteral("czyszczenie"), QStringLiteral("czys"), {}},
        {QStringLiteral("&Inne|Indeksacja baz danych"), QStringLiteral("indeksacja"), QStringLiteral("inde"), {}},
        {QStringLiteral("&Inne|O programie Rogal"), QStringLiteral("o_programie"), {}, {}},
        {QStringLiteral("&Inne|Pobierz aktualizację przez Internet"), QStringLiteral("aktualizacja"), {}, {}},
        {QStringLiteral("&Koniec"), QStringLiteral("koniec"), {}, {}},
    };
    return m;
}

const std::vector<ToolButton>& toolbarButtons() {
    static const std::vector<ToolButton> b{
        {QStringLiteral("F1\nDowody Dostaw"), QStringLiteral("dd_zatwierdzanie"), QStringLiteral("dowo"), QKeySequence(Qt::Key_F1)},
        {QStringLiteral("F2 - DD\nzatwierdzone"), QStringLiteral("dd_zatwierdzone"), QStringLiteral("dowo"), QKeySequence(Qt::Key_F2)},
        {QStringLiteral("F3 - FVat\nrejestr"), QStringLiteral("fv_rejestr"), QStringLiteral("fakt"), QKeySequence(Qt::Key_F3)},
        {QStringLiteral("F4 - Zlec. Prod.\nrejestr"), QStringLiteral("zp_lista"), QStringLiteral("prod"), QKeySequence(Qt::Key_F4)},
        {QStringLiteral("Wydania\nWewnętrzne"), QStringLiteral("ww_lista"), {}, {}},
        {QStringLiteral("F10\nKoniec"), QStringLiteral("koniec"), {}, QKeySequence(Qt::Key_F10)},
    };
    return b;
}

const std::vector<DropDownEntry>& dropDownEntries() {
    const QString nowy = QStringLiteral("Nowy Dokument\nCtrl + ...");
    const QString plat = QStringLiteral("Płatności");
    const QString rej = QStringLiteral("Rejestr dokumentów");
    static const std::vector<DropDownEntry> d{
        {nowy, QStringLiteral("Dowód Dostawy (DD)"), QStringLiteral("dd_nowy"), QStringLiteral("dowo"), Governs::Visibility, ctrl(Qt::Key_D)},
        {nowy, QStringLiteral("Faktura VAT (FV)"), QStringLiteral("fv_nowy"), QStringLiteral("fakt"), Governs::Visibility, ctrl(Qt::Key_F)},
        {nowy, QStringLiteral("Wydanie Wewnętrzne (WW)"), QStringLiteral("ww_nowy"), QStringLiteral("wyda"), Governs::Visibility, ctrl(Qt::Key_W)},
        {nowy, QStringLiteral("Zlecenie Produkcyjne (ZP)"), QStringLiteral("zp_nowy"), QStringLiteral("prod"), Governs::Visibility, ctrl(Qt::Key_P)},
        {nowy, QStringLiteral("Zakup (FZ)"), QStringLiteral("fz_nowy"), QStringLiteral("zaku"), Governs::Visibility, ctrl(Qt::Key_Z)},
        {nowy, QStringLiteral("Zakup-Korekta (ZK)"), QString(), QString(), Governs::Visibility, ctrl(Qt::Key_K)},
        {plat, QStringLiteral("Rejestr dokumentów nierozliczonych"), QStringLiteral("platnosci_rejestr"), QString(), Governs::Visibility, {}},
        {plat, QStringLiteral("Lista transakcji"), QStringLiteral("transakcje"), QString(), Governs::Visibility, {}},
        {plat, QStringLiteral("Raporty dobowe"), QStringLiteral("raporty_dobowe"), QString(), Governs::Visibility, {}},
        {plat, QStringLiteral("aKonto Kontrahenta"), QStringLiteral("akonto"), QString(), Governs::Visibility, {}},
        {rej, QStringLiteral("Rejestr sprzedaży VAT"), QStringLiteral("fv_rejestr"), QStringLiteral("fakt"), Governs::Enabled, {}},
        {rej, QStringLiteral("Rejestr zakupów VAT"), QStringLiteral("fz_lista"), QStringLiteral("zaku"), Governs::Enabled, {}},
        {rej, QStringLiteral("Rejestr wydań wewnętrznych"), QStringLiteral("ww_lista"), QStringLiteral("wyda"), Governs::Enabled, {}},
        {rej, QStringLiteral("Rejestr raportów produkcyjnych"), QStringLiteral("zp_lista"), QStringLiteral("prod"), Governs::Enabled, {}},
    };
    return d;
}

}  // namespace shell
