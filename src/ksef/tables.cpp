#include "ksef/tables.h"

using namespace Qt::StringLiterals;

namespace ksef {

using namespace store;

TableList tables() {
    return {
        // The sending of each document's e-invoice to the national system: its state ("kolejka",
        // "wyslana", "nadana", "odrzucona"), the session and the invoice reference the system gave,
        // the SHA-256 (Base64) of the XML sent, which process holds it (`wlasciciel`, since
        // `zajete`), the system's code and description of a refusal, the KSeF number with its
        // acceptance time, the receipt it is confirmed in and the receipt checks that did not pass;
        // for an invoice issued offline `offline` 1 with the day it must reach the system by
        // (`termin`), and for its technical correction the hash of the rejected XML (`skrot_kor`).
        {Alias::Tarn, u"ksef_wysylka"_s,
         {Key("nr_fa"), C("korekta", 3), C("stan", 10), C("sesja", 36), C("nr_ref", 36), C("skrot", 44),
          C("wlasciciel", 80), C("zajete", 24), N("proby", 5), N("kod", 6), C("opis", 240), C("nr_ksef", 35),
          C("data_przyj", 40), C("upo_sesja", 36), C("upo_ref", 36), C("upo_uwagi", 240), C("zmieniono", 24),
          N("offline", 1), C("termin", 10), C("skrot_kor", 44)},
         {I({"nr_fa", "korekta"}, true), I({"stan"}), I({"sesja"})}},
        // The company's connection to the system: environment, the address and CA file of another
        // one, the context NIP and the KSeF token encrypted under the installation's key; whether
        // each invoice is sent as soon as it is saved (`po_zapisie`); the offline certificate
        // (PKCS#12, or PEM with its key file) and its password encrypted like the token.
        {Alias::Tarn, u"ksef_polaczenie"_s,
         {C("srodowisko", 10), C("adres", 200), C("ca", 250), C("nip", 10), M("token"), N("po_zapisie", 1),
          C("cert_off", 250), C("klucz_off", 250), M("haslo_off")},
         {}},
        // The receipts (UPO) received, as received: a session's (`upo_ref` its reference) or one
        // invoice's (`upo_ref` the invoice's KSeF number).
        {Alias::Tarn, u"ksef_upo"_s, {C("sesja", 36), C("upo_ref", 36), M("xml"), C("pobrano", 24)},
         {I({"sesja", "upo_ref"}, true)}},
        // Every request of a sending run and its answer: when, what, the HTTP status, the reference
        // numbers, the system's code and description. Never a token, a key or an invoice's content.
        {Alias::Tarn, u"ksef_dziennik"_s,
         {C("czas", 24), C("przebieg", 40), C("metoda", 6), C("adres", 200), N("http", 3), C("numery", 120), N("kod", 6),
          C("opis", 240)},
         {I({"czas"})}},
    };
}

}  // namespace ksef
