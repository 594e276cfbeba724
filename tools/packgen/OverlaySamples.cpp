// The social overlay's string pack "ovq_str.pak", beside "_packMac" in the
// bundle folder: strings 0 to 242 of the tables "EN", "DE", "FR", "IT" and
// "SP" (".off" and ".bin" records, zlib-packed). Every text is written for
// this project in each language from the string's use in the overlay's
// screens, short enough for its button or row, and in the characters the
// overlay's fonts draw (ASCII and the accented letters of
// OverlayFontSamples.cpp). Strings that screens use as formats carry exactly
// the conversions they pass, in the same order. Strings no screen shows yet
// hold plausible captions. The fonts and sprites are OverlayFontSamples.cpp
// and OverlayArtSamples.cpp.

#include "OverlayPackChecks.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/OverlayPackWriter.h"
#include "packkit/OverlayStringTableWriter.h"

#include <string>

namespace {

// The tables in the order of their words below.
const char* const kLanguages[] = { "EN", "DE", "FR", "IT", "SP" };
// Both the width of every row of words and the number of tables packed follow from this count, now
// 5. A new language goes at the end of kLanguages, together with a new last column in kCountries
// and kTexts. Putting its name in the middle would pair the later names with their neighbours'
// columns, and no check here compares a name with the language of its texts. Taking a name away
// makes the rows too long for the array, which the compiler rejects.
constexpr size_t kLanguageCount = sizeof kLanguages / sizeof kLanguages[0];

// One text in every language.
struct Words
{
    // Indexed by the position in kLanguages, so for string 0 text[0] is "Back" and text[1] is
    // "Zurück". A row must list all its languages: a shorter brace list still compiles and leaves
    // null pointers at the end, and a std::string may not be assigned from null. An empty literal
    // "" is different, a valid pointer that MissingString later reports. The pointers refer to
    // string literals, which last for the whole run, so nothing here owns or frees them.
    const char* text[kLanguageCount];
};

// The country names of the profile's country list (its codes 1 to 83 in
// this order: US, AR, AU, ...), strings 52 to 134, as each language writes
// them.
const Words kCountries[] = {
    { { "United States", "Vereinigte Staaten", "États-Unis", "Stati Uniti", "Estados Unidos" } },
    { { "Argentina", "Argentinien", "Argentine", "Argentina", "Argentina" } },
    { { "Australia", "Australien", "Australie", "Australia", "Australia" } },
    { { "Austria", "Österreich", "Autriche", "Austria", "Austria" } },
    { { "Belgium", "Belgien", "Belgique", "Belgio", "Bélgica" } },
    { { "Botswana", "Botsuana", "Botswana", "Botswana", "Botsuana" } },
    { { "Brazil", "Brasilien", "Brésil", "Brasile", "Brasil" } },
    { { "Bulgaria", "Bulgarien", "Bulgarie", "Bulgaria", "Bulgaria" } },
    { { "Central African Republic", "Zentralafrikanische Republik", "République centrafricaine",
        "Repubblica Centrafricana", "República Centroafricana" } },
    { { "Cameroon", "Kamerun", "Cameroun", "Camerun", "Camerún" } },
    { { "Canada", "Kanada", "Canada", "Canada", "Canadá" } },
    { { "Chile", "Chile", "Chili", "Cile", "Chile" } },
    { { "Colombia", "Kolumbien", "Colombie", "Colombia", "Colombia" } },
    { { "Croatia", "Kroatien", "Croatie", "Croazia", "Croacia" } },
    { { "Czech Republic", "Tschechien", "République tchèque", "Repubblica Ceca", "República Checa" } },
    { { "Denmark", "Dänemark", "Danemark", "Danimarca", "Dinamarca" } },
    { { "Dominican Republic", "Dominikanische Republik", "République dominicaine", "Repubblica Dominicana",
        "República Dominicana" } },
    { { "Finland", "Finnland", "Finlande", "Finlandia", "Finlandia" } },
    { { "France", "Frankreich", "France", "Francia", "Francia" } },
    { { "Ecuador", "Ecuador", "Équateur", "Ecuador", "Ecuador" } },
    { { "Egypt", "Ägypten", "Égypte", "Egitto", "Egipto" } },
    { { "El Salvador", "El Salvador", "Salvador", "El Salvador", "El Salvador" } },
    { { "Estonia", "Estland", "Estonie", "Estonia", "Estonia" } },
    { { "Germany", "Deutschland", "Allemagne", "Germania", "Alemania" } },
    { { "Greece", "Griechenland", "Grèce", "Grecia", "Grecia" } },
    { { "Guatemala", "Guatemala", "Guatemala", "Guatemala", "Guatemala" } },
    { { "Guinea", "Guinea", "Guinée", "Guinea", "Guinea" } },
    { { "Honduras", "Honduras", "Honduras", "Honduras", "Honduras" } },
    { { "Hong Kong", "Hongkong", "Hong Kong", "Hong Kong", "Hong Kong" } },
    { { "Hungary", "Ungarn", "Hongrie", "Ungheria", "Hungría" } },
    { { "India", "Indien", "Inde", "India", "India" } },
    { { "Indonesia", "Indonesien", "Indonésie", "Indonesia", "Indonesia" } },
    { { "Ireland", "Irland", "Irlande", "Irlanda", "Irlanda" } },
    { { "Italy", "Italien", "Italie", "Italia", "Italia" } },
    { { "Ivory Coast", "Elfenbeinküste", "Côte d'Ivoire", "Costa d'Avorio", "Costa de Marfil" } },
    { { "Jamaica", "Jamaika", "Jamaïque", "Giamaica", "Jamaica" } },
    { { "Japan", "Japan", "Japon", "Giappone", "Japón" } },
    { { "Jordan", "Jordanien", "Jordanie", "Giordania", "Jordania" } },
    { { "Kenya", "Kenia", "Kenya", "Kenya", "Kenia" } },
    { { "Latvia", "Lettland", "Lettonie", "Lettonia", "Letonia" } },
    { { "Liechtenstein", "Liechtenstein", "Liechtenstein", "Liechtenstein", "Liechtenstein" } },
    { { "Lithuania", "Litauen", "Lituanie", "Lituania", "Lituania" } },
    { { "Luxembourg", "Luxemburg", "Luxembourg", "Lussemburgo", "Luxemburgo" } },
    { { "Macao", "Macau", "Macao", "Macao", "Macao" } },
    { { "Macedonia", "Mazedonien", "Macédoine", "Macedonia", "Macedonia" } },
    { { "Madagascar", "Madagaskar", "Madagascar", "Madagascar", "Madagascar" } },
    { { "Malaysia", "Malaysia", "Malaisie", "Malesia", "Malasia" } },
    { { "Mali", "Mali", "Mali", "Mali", "Mali" } },
    { { "Malta", "Malta", "Malte", "Malta", "Malta" } },
    { { "Mauritius", "Mauritius", "Maurice", "Mauritius", "Mauricio" } },
    { { "Mexico", "Mexiko", "Mexique", "Messico", "México" } },
    { { "Moldova", "Moldau", "Moldavie", "Moldavia", "Moldavia" } },
    { { "Montenegro", "Montenegro", "Monténégro", "Montenegro", "Montenegro" } },
    { { "Netherlands", "Niederlande", "Pays-Bas", "Paesi Bassi", "Países Bajos" } },
    { { "New Zealand", "Neuseeland", "Nouvelle-Zélande", "Nuova Zelanda", "Nueva Zelanda" } },
    { { "Nicaragua", "Nicaragua", "Nicaragua", "Nicaragua", "Nicaragua" } },
    { { "Niger", "Niger", "Niger", "Niger", "Níger" } },
    { { "Norway", "Norwegen", "Norvège", "Norvegia", "Noruega" } },
    { { "Panama", "Panama", "Panama", "Panamá", "Panamá" } },
    { { "Paraguay", "Paraguay", "Paraguay", "Paraguay", "Paraguay" } },
    { { "Peru", "Peru", "Pérou", "Perù", "Perú" } },
    { { "Philippines", "Philippinen", "Philippines", "Filippine", "Filipinas" } },
    { { "Poland", "Polen", "Pologne", "Polonia", "Polonia" } },
    { { "Portugal", "Portugal", "Portugal", "Portogallo", "Portugal" } },
    { { "Puerto Rico", "Puerto Rico", "Porto Rico", "Porto Rico", "Puerto Rico" } },
    { { "Romania", "Rumänien", "Roumanie", "Romania", "Rumanía" } },
    { { "Russia", "Russland", "Russie", "Russia", "Rusia" } },
    { { "American Samoa", "Amerikanisch-Samoa", "Samoa américaines", "Samoa Americane", "Samoa Americana" } },
    { { "Senegal", "Senegal", "Sénégal", "Senegal", "Senegal" } },
    { { "Singapore", "Singapur", "Singapour", "Singapore", "Singapur" } },
    { { "South Africa", "Südafrika", "Afrique du Sud", "Sudafrica", "Sudáfrica" } },
    { { "Spain", "Spanien", "Espagne", "Spagna", "España" } },
    { { "Slovenia", "Slowenien", "Slovénie", "Slovenia", "Eslovenia" } },
    { { "Sweden", "Schweden", "Suède", "Svezia", "Suecia" } },
    { { "Switzerland", "Schweiz", "Suisse", "Svizzera", "Suiza" } },
    { { "Taiwan", "Taiwan", "Taïwan", "Taiwan", "Taiwán" } },
    { { "Thailand", "Thailand", "Thaïlande", "Thailandia", "Tailandia" } },
    { { "Turkey", "Türkei", "Turquie", "Turchia", "Turquía" } },
    { { "United Arab Emirates", "Vereinigte Arabische Emirate", "Émirats arabes unis", "Emirati Arabi Uniti",
        "Emiratos Árabes Unidos" } },
    { { "United Kingdom", "Vereinigtes Königreich", "Royaume-Uni", "Regno Unito", "Reino Unido" } },
    { { "Uruguay", "Uruguay", "Uruguay", "Uruguay", "Uruguay" } },
    { { "British Virgin Islands", "Britische Jungferninseln", "Îles Vierges britanniques", "Isole Vergini britanniche",
        "Islas Vírgenes Británicas" } },
    { { "Venezuela", "Venezuela", "Venezuela", "Venezuela", "Venezuela" } },
};
// Row i of kCountries becomes string kFirstCountry + i, so the country with code c has string 51 +
// c: code 1 gives 52, code 4 (Austria) gives 55 and code 83 gives 134. The block fits exactly
// between string 51 ("Change") and string 135 ("My profile") of kTexts. Moving the start without
// renumbering those would let some names be overwritten and leave other ids empty.
constexpr int kFirstCountry = 52;
// Texts copies the rows with a literal 83, and this keeps that number true: with fewer rows its
// loop would read past the array, with more the extra names would be left out. Only the count is
// checked, not the order. The rows follow the country codes and not the alphabet (Ecuador stands
// after France), so sorting them would still compile but give players the wrong country name.
static_assert(sizeof kCountries / sizeof kCountries[0] == 83, "the country list has 83 entries");

// A string that carries its own id, unlike a country, whose id comes from its place in the list.
// That lets kTexts leave out the block 52 to 134: the row after id 51 has id 135, though it is
// only the 53rd row. Texts places each row by this id, so the order of the rows is for the reader
// and has no effect on the tables.
struct Text
{
    // Used by Texts as a vector index with no range check, so it must lie between 0 and
    // kOverlayStringCount - 1, now 242. To add string 243, raise that constant to 244 first. Two
    // rows with the same id compile, and the later one wins without a message. An id left out of
    // the list is noticed, since its text stays empty and MissingString names it.
    int id;
    // Only emptiness is checked later, not content, so a translation that loses a "%s" or turns it
    // into "%d" passes the generator and has to be caught by reading. Blanks at the end count as
    // well: strings 166 and 189 end in one because a number follows them directly. Captions that
    // read alike, such as "Delete" at 181, 219 and 227, each need their own row, because every id
    // must have a text.
    Words words;
};

// Every string but the country names, by id, in the languages above. Where
// a screen formats a string, the comment says with what.
const Text kTexts[] = {
    { 0, { "Back", "Zurück", "Retour", "Indietro", "Atrás" } },
    { 1, { "Online", "Online", "En ligne", "Online", "En línea" } },
    { 2, { "Log out", "Beenden", "Quitter", "Esci", "Salir" } },
    { 3, { "OK", "OK", "OK", "OK", "OK" } },
    { 4, { "User name", "Benutzername", "Pseudo", "Nome utente", "Usuario" } },
    { 5, { "Password", "Passwort", "Mot de passe", "Password", "Contraseña" } },
    { 6, { "Log in", "Anmelden", "Connexion", "Accedi", "Entrar" } },
    // Over the forgotten password's button, a line of its width.
    { 7, { "Forgot?", "Hilfe", "Oublié ?", "Aiuto", "Ayuda" } },
    { 8,
      { "Enter your user name: your password will be sent to your e-mail address.",
        "Gib deinen Benutzernamen ein: Dein Passwort wird an deine E-Mail-Adresse geschickt.",
        "Entre ton pseudo : ton mot de passe sera envoyé à ton adresse e-mail.",
        "Inserisci il tuo nome utente: la password verrà inviata al tuo indirizzo e-mail.",
        "Escribe tu usuario: te enviaremos la contraseña a tu correo." } },
    { 9, { "Welcome", "Willkommen", "Bienvenue", "Benvenuto", "Bienvenido" } },
    { 10,
      { "Choose a user name", "Wähle einen Benutzernamen", "Choisis un pseudo", "Scegli un nome utente",
        "Elige un usuario" } },
    { 11, { "E-mail", "E-Mail", "E-mail", "E-mail", "Correo" } },
    { 12,
      { "Choose a password", "Wähle ein Passwort", "Choisis un mot de passe", "Scegli una password",
        "Elige una contraseña" } },
    { 13,
      { "Repeat the password", "Passwort wiederholen", "Répète le mot de passe", "Ripeti la password",
        "Repite la contraseña" } },
    { 14,
      { "Send me news by e-mail", "Schickt mir News per E-Mail", "Recevoir les news par e-mail",
        "Inviatemi novità via e-mail", "Enviadme novedades por correo" } },
    { 15, { "Register", "Anlegen", "Créer", "Iscriviti", "Registro" } },
    { 16, { "Language", "Sprache", "Langue", "Lingua", "Idioma" } },
    // Error 97.
    { 17,
      { "The service is closed for maintenance. Please try again later.",
        "Der Dienst wird gerade gewartet. Bitte versuch es später noch mal.",
        "Le service est en maintenance. Réessaie plus tard.", "Il servizio è in manutenzione. Riprova più tardi.",
        "El servicio está en mantenimiento. Inténtalo más tarde." } },
    // Error 55.
    { 18,
      { "An e-mail address cannot hold blanks.", "Eine E-Mail-Adresse darf keine Leerzeichen enthalten.",
        "Une adresse e-mail ne peut pas contenir d'espaces.", "Un indirizzo e-mail non può contenere spazi.",
        "Una dirección de correo no puede tener espacios." } },
    { 19, { "Yes", "Ja", "Oui", "Sì", "Sí" } },
    { 20, { "No", "Nein", "Non", "No", "No" } },
    { 21, { "Cancel", "Abbrechen", "Annuler", "Annulla", "Cancelar" } },
    { 22, { "Error", "Fehler", "Erreur", "Errore", "Error" } },
    { 23, { "New message", "Neue Nachricht", "Nouveau message", "Nuovo messaggio", "Mensaje nuevo" } },
    // The count, which reads right for one as for many.
    { 24,
      { "Unread messages: %d", "Ungelesene Nachrichten: %d", "Messages non lus : %d", "Messaggi non letti: %d",
        "Mensajes sin leer: %d" } },
    { 25, { "Messages", "Post", "Messages", "Messaggi", "Mensajes" } },
    { 26, { "Message", "Nachricht", "Message", "Messaggio", "Mensaje" } },
    { 27, { "Inbox", "Posteingang", "Reçus", "In arrivo", "Recibidos" } },
    { 28, { "News", "News", "Actus", "Notizie", "Noticias" } },
    { 29, { "Friends", "Freunde", "Amis", "Amici", "Amigos" } },
    // The game the friend plays.
    { 30, { "Playing %s", "Spielt %s", "Joue à %s", "Gioca a %s", "Jugando a %s" } },
    { 31, { "Online", "Online", "En ligne", "Online", "Online" } },
    { 32, { "Offline", "Offline", "Hors ligne", "Offline", "Offline" } },
    { 33, { "Away", "Abwesend", "Absent", "Assente", "Ausente" } },
    { 34, { "Busy", "Beschäftigt", "Occupé", "Occupato", "Ocupado" } },
    { 35, { "Chat", "Chat", "Chat", "Chat", "Chat" } },
    { 36, { "Profile", "Profil", "Profil", "Profilo", "Perfil" } },
    { 37,
      { "Remove this friend?", "Diesen Freund entfernen?", "Retirer cet ami ?", "Rimuovere questo amico?",
        "¿Eliminar a este amigo?" } },
    { 38, { "Please confirm", "Bitte bestätigen", "Confirmation", "Conferma", "Confirmar" } },
    { 39, { "Mailbox", "Postfach", "Boîte de réception", "Posta", "Buzón" } },
    { 40, { "From:", "Von:", "De :", "Da:", "De:" } },
    { 41, { "To:", "An:", "À :", "A:", "Para:" } },
    { 42, { "Send", "Senden", "Envoyer", "Invia", "Enviar" } },
    { 43, { "E-mail:", "E-Mail:", "E-mail :", "E-mail:", "Correo:" } },
    { 44, { "User name:", "Name:", "Pseudo :", "Utente:", "Usuario:" } },
    { 45, { "Password:", "Passwort:", "Mot de passe:", "Password:", "Contraseña:" } },
    { 46, { "Remember me", "Angemeldet bleiben", "Se souvenir de moi", "Ricordami", "Recordarme" } },
    { 47,
      { "Change password", "Passwort ändern", "Changer de mot de passe", "Cambia password", "Cambiar contraseña" } },
    { 48,
      { "Current password", "Aktuelles Passwort", "Mot de passe actuel", "Password attuale", "Contraseña actual" } },
    { 49, { "New password", "Neues Passwort", "Nouveau mot de passe", "Nuova password", "Nueva contraseña" } },
    { 50,
      { "Repeat the new password", "Neues Passwort wiederholen", "Répète le nouveau mot de passe",
        "Ripeti la nuova password", "Repite la nueva contraseña" } },
    { 51, { "Change", "Ändern", "Changer", "Cambia", "Cambiar" } },
    { 135, { "My profile", "Mein Profil", "Mon profil", "Il mio profilo", "Mi perfil" } },
    // Any other error.
    { 136,
      { "Network error. Check your connection and try again.",
        "Netzwerkfehler. Prüf deine Verbindung und versuch es noch mal.",
        "Erreur réseau. Vérifie ta connexion et réessaie.", "Errore di rete. Controlla la connessione e riprova.",
        "Error de red. Comprueba tu conexión e inténtalo de nuevo." } },
    // Error 41, time-outs.
    { 137,
      { "The service did not answer in time. Please try again.",
        "Der Dienst hat nicht rechtzeitig geantwortet. Bitte versuch es noch mal.",
        "Le service n'a pas répondu à temps. Réessaie.", "Il servizio non ha risposto in tempo. Riprova.",
        "El servicio no ha respondido a tiempo. Inténtalo de nuevo." } },
    // Error 46.
    { 138,
      { "Please enter your user name.", "Bitte gib deinen Benutzernamen ein.", "Entre ton pseudo.",
        "Inserisci il tuo nome utente.", "Escribe tu usuario." } },
    // Error 47.
    { 139,
      { "Please enter your password.", "Bitte gib dein Passwort ein.", "Entre ton mot de passe.",
        "Inserisci la password.", "Escribe tu contraseña." } },
    // Error 1004.
    { 140,
      { "Please choose a password.", "Bitte wähle ein Passwort.", "Choisis un mot de passe.", "Scegli una password.",
        "Elige una contraseña." } },
    // Error 48.
    { 141,
      { "There is no account with this user name.", "Es gibt kein Konto mit diesem Benutzernamen.",
        "Aucun compte ne porte ce pseudo.", "Non esiste un account con questo nome utente.",
        "No hay ninguna cuenta con este usuario." } },
    // Error 49.
    { 142,
      { "The password is wrong.", "Das Passwort ist falsch.", "Le mot de passe est faux.", "La password è sbagliata.",
        "La contraseña no es correcta." } },
    { 143,
      { "Please try again later.", "Bitte versuch es später noch mal.", "Réessaie plus tard.", "Riprova più tardi.",
        "Inténtalo más tarde." } },
    // Error 60.
    { 144,
      { "This user name is taken. Please choose another one.",
        "Dieser Benutzername ist vergeben. Bitte wähle einen anderen.", "Ce pseudo est déjà pris. Choisis-en un autre.",
        "Questo nome utente è già in uso. Scegline un altro.", "Este usuario ya existe. Elige otro." } },
    // Error 62.
    { 145,
      { "This e-mail address belongs to another account.", "Diese E-Mail-Adresse gehört zu einem anderen Konto.",
        "Cette adresse e-mail appartient à un autre compte.", "Questo indirizzo e-mail appartiene a un altro account.",
        "Esta dirección de correo pertenece a otra cuenta." } },
    // Error 63.
    { 146,
      { "This player is your friend already.", "Dieser Spieler ist schon dein Freund.", "Ce joueur est déjà ton ami.",
        "Questo giocatore è già tuo amico.", "Este jugador ya es tu amigo." } },
    // Error 65.
    { 147,
      { "Your friend list is full.", "Deine Freundesliste ist voll.", "Ta liste d'amis est pleine.",
        "La tua lista amici è piena.", "Tu lista de amigos está llena." } },
    { 148,
      { "Something went wrong.", "Etwas ist schiefgelaufen.", "Un problème est survenu.", "Qualcosa è andato storto.",
        "Algo ha salido mal." } },
    // Error 1000.
    { 149,
      { "The two passwords differ.", "Die beiden Passwörter sind verschieden.", "Les deux mots de passe diffèrent.",
        "Le due password sono diverse.", "Las dos contraseñas no coinciden." } },
    { 150, { "Receiver", "Empfänger", "Destinataire", "Destinatario", "Destinatario" } },
    // Sent with friend requests.
    { 151,
      { "Hi! Shall we be friends?", "Hi! Wollen wir Freunde sein?", "Salut ! On devient amis ?",
        "Ciao! Vuoi essere mio amico?", "¡Hola! ¿Quieres ser mi amigo?" } },
    { 152,
      { "Friend request", "Freundschaftsanfrage", "Demande d'ami", "Richiesta di amicizia", "Solicitud de amistad" } },
    { 153, { "Accept", "Annehmen", "Accepter", "Accetta", "Aceptar" } },
    // Error 1001.
    { 154,
      { "Please enter your current password.", "Bitte gib dein aktuelles Passwort ein.",
        "Entre ton mot de passe actuel.", "Inserisci la password attuale.", "Escribe tu contraseña actual." } },
    // Error 1002.
    { 155,
      { "Please enter a new password.", "Bitte gib ein neues Passwort ein.", "Entre un nouveau mot de passe.",
        "Inserisci una nuova password.", "Escribe una contraseña nueva." } },
    { 156, { "Trophy score", "Punkte", "Score", "Punti trofei", "Puntos" } },
    { 157, { "Trophies", "Trophäen", "Trophées", "Trofei", "Trofeos" } },
    { 158, { "Compare", "Vergleichen", "Comparer", "Confronta", "Comparar" } },
    // A chat invitation, in the friend's language.
    { 159,
      { "Come and chat with me!", "Komm und chatte mit mir!", "Viens chatter avec moi !", "Vieni a chattare con me!",
        "¡Ven a chatear conmigo!" } },
    // The nick.
    { 160,
      { "%s has left the room.", "%s hat den Raum verlassen.", "%s a quitté le salon.", "%s ha lasciato la stanza.",
        "%s ha salido de la sala." } },
    { 161, { "Room", "Raum", "Salon", "Stanza", "Sala" } },
    // The connection's error code.
    { 162,
      { "The chat was disconnected (error %d).", "Der Chat wurde getrennt (Fehler %d).",
        "Le chat a été déconnecté (erreur %d).", "La chat si è disconnessa (errore %d).",
        "El chat se ha desconectado (error %d)." } },
    { 163, { "Rooms", "Räume", "Salons", "Stanze", "Salas" } },
    { 164, { "Participants", "Teilnehmer", "Participants", "Partecipanti", "Participantes" } },
    { 165, { "Invite", "Einladen", "Inviter", "Invita", "Invitar" } },
    // Followed by the number of pending invitations.
    { 166, { "Chat invitation ", "Chat-Einladung ", "Invitation au chat ", "Invito in chat ", "Invitación al chat " } },
    { 167, { "Rate this player", "Spieler bewerten", "Noter ce joueur", "Vota il giocatore", "Valorar al jugador" } },
    { 168, { "Add a friend", "Freund hinzufügen", "Ajouter un ami", "Aggiungi amico", "Añadir amigo" } },
    { 169, { "Reputation", "Ansehen", "Réputation", "Reputazione", "Reputación" } },
    { 170, { "vote", "Stimme", "vote", "voto", "voto" } }, // after a count of 1
    { 171, { "votes", "Stimmen", "votes", "voti", "votos" } }, // after any other count
    // The nick.
    { 172,
      { "%s has joined the room.", "%s ist dem Raum beigetreten.", "%s a rejoint le salon.",
        "%s è entrato nella stanza.", "%s ha entrado en la sala." } },
    { 173, { "Room full", "Raum voll", "Salon plein", "Stanza piena", "Sala llena" } },
    { 174,
      { "You have been disconnected from the service.", "Du wurdest vom Dienst getrennt.",
        "Tu as été déconnecté du service.", "Sei stato disconnesso dal servizio.",
        "Te has desconectado del servicio." } },
    { 175,
      { "You cannot add yourself as a friend.", "Du kannst dich nicht selbst als Freund hinzufügen.",
        "Tu ne peux pas t'ajouter comme ami.", "Non puoi aggiungere te stesso come amico.",
        "No puedes añadirte como amigo." } },
    // Error 67.
    { 176,
      { "There is no player of this name.", "Es gibt keinen Spieler mit diesem Namen.", "Aucun joueur ne porte ce nom.",
        "Non esiste un giocatore con questo nome.", "No hay ningún jugador con ese nombre." } },
    { 177,
      { "Delete this message?", "Diese Nachricht löschen?", "Supprimer ce message ?", "Eliminare questo messaggio?",
        "¿Borrar este mensaje?" } },
    { 178,
      { "Your message has been sent.", "Deine Nachricht wurde gesendet.", "Ton message a été envoyé.",
        "Il messaggio è stato inviato.", "Tu mensaje se ha enviado." } },
    { 179,
      { "Please enter a receiver.", "Bitte gib einen Empfänger ein.", "Entre un destinataire.",
        "Inserisci un destinatario.", "Escribe un destinatario." } },
    { 180, { "Reply", "Antworten", "Répondre", "Rispondi", "Responder" } },
    { 181, { "Delete", "Löschen", "Effacer", "Elimina", "Borrar" } },
    { 182, { "Refresh", "Aktualisieren", "Actualiser", "Aggiorna", "Actualizar" } },
    { 183, { "Sent messages", "Gesendete Nachrichten", "Messages envoyés", "Messaggi inviati", "Mensajes enviados" } },
    // Error 54.
    { 184,
      { "Please enter your e-mail address.", "Bitte gib deine E-Mail-Adresse ein.", "Entre ton adresse e-mail.",
        "Inserisci il tuo indirizzo e-mail.", "Escribe tu dirección de correo." } },
    // Error 69.
    { 185,
      { "This player has not answered your friend request yet.",
        "Dieser Spieler hat deine Freundschaftsanfrage noch nicht beantwortet.",
        "Ce joueur n'a pas encore répondu à ta demande d'ami.",
        "Questo giocatore non ha ancora risposto alla tua richiesta di amicizia.",
        "Este jugador aún no ha respondido a tu solicitud de amistad." } },
    { 186,
      { "Your password has been sent to your e-mail address.", "Dein Passwort wurde an deine E-Mail-Adresse geschickt.",
        "Ton mot de passe a été envoyé à ton adresse e-mail.", "La password è stata inviata al tuo indirizzo e-mail.",
        "Te hemos enviado la contraseña a tu correo." } },
    { 187, { "Away", "Abwesend", "Absent", "Assente", "Ausente" } },
    { 188,
      { "Please write a message.", "Bitte schreib eine Nachricht.", "Écris un message.", "Scrivi un messaggio.",
        "Escribe un mensaje." } },
    // Followed by the number of pending invitations.
    { 189,
      { "Game invitation ", "Spiel-Einladung ", "Invitation à jouer ", "Invito a giocare ", "Invitación a jugar " } },
    // Error 1003.
    { 190,
      { "Please use only letters, digits and '_'.", "Bitte nur Buchstaben, Ziffern und '_' verwenden.",
        "Utilise seulement des lettres, des chiffres et '_'.", "Usa solo lettere, cifre e '_'.",
        "Usa solo letras, números y '_'." } },
    { 191,
      { "Your password has been changed.", "Dein Passwort wurde geändert.", "Ton mot de passe a été modifié.",
        "La password è stata cambiata.", "Tu contraseña se ha cambiado." } },
    { 192,
      { "This room is full.", "Dieser Raum ist voll.", "Ce salon est plein.", "Questa stanza è piena.",
        "Esta sala está llena." } },
    { 193,
      { "How do you want to play?", "Wie willst du spielen?", "Comment veux-tu jouer ?", "Come vuoi giocare?",
        "¿Cómo quieres jugar?" } },
    { 194, { "Free skate", "Frei fahren", "Ride libre", "Skate libero", "Skate libre" } },
    { 195, { "Challenge", "Challenge", "Défi", "Sfida", "Desafío" } },
    // The game, twice (two lines, clear of the question's buttons).
    { 196,
      { "Your %s trophies are unbound. Bind %s trophies here?",
        "Deine %s-Trophäen sind nicht verknüpft. %s-Trophäen hier verknüpfen?",
        "Tes trophées %s ne sont liés à aucun compte. Lier les trophées %s ici ?",
        "I tuoi trofei di %s non sono collegati. Collegare qui i trofei di %s?",
        "Tus trofeos de %s no están vinculados. ¿Vincular aquí los de %s?" } },
    { 197,
      { "Another account has your %s trophies. Bind %s's here?",
        "Ein anderes Konto hat deine %s-Trophäen. Die von %s hierher holen?",
        "Un autre compte a tes trophées %s. Lier ceux de %s ici ?",
        "Un altro account ha i tuoi trofei di %s. Collegare qui quelli di %s?",
        "Otra cuenta tiene tus trofeos de %s. ¿Vincular aquí los de %s?" } },
    { 198,
      { "Thank you for your vote!", "Danke für deine Stimme!", "Merci pour ton vote !", "Grazie per il tuo voto!",
        "¡Gracias por tu voto!" } },
    { 199,
      { "Leave this room?", "Diesen Raum verlassen?", "Quitter ce salon ?", "Lasciare questa stanza?",
        "¿Salir de esta sala?" } },
    { 200, { "Leave the chat?", "Den Chat verlassen?", "Quitter le chat ?", "Lasciare la chat?", "¿Salir del chat?" } },
    { 201,
      { "Play with a friend", "Mit einem Freund spielen", "Jouer avec un ami", "Gioca con un amico",
        "Jugar con un amigo" } },
    // The name.
    { 202,
      { "Add %s as a friend?", "%s als Freund hinzufügen?", "Ajouter %s comme ami ?", "Aggiungere %s come amico?",
        "¿Añadir a %s como amigo?" } },
    { 203,
      { "I have read and accept the terms of use", "Ich habe die Nutzungsbedingungen gelesen und akzeptiere sie",
        "J'ai lu et j'accepte les conditions d'utilisation", "Ho letto e accetto i termini d'uso",
        "He leído y acepto las condiciones de uso" } },
    { 204,
      { "Welcome to the chat!", "Willkommen im Chat!", "Bienvenue dans le chat !", "Benvenuto in chat!",
        "¡Bienvenido al chat!" } },
    { 205,
      { "Your account has been made. Log in now?", "Dein Konto ist erstellt. Jetzt anmelden?",
        "Ton compte est créé. Te connecter maintenant ?", "Il tuo account è pronto. Accedere ora?",
        "Tu cuenta está creada. ¿Entrar ahora?" } },
    { 206,
      { "You cannot have more than 8 rooms open.", "Du kannst höchstens 8 Räume offen haben.",
        "Tu ne peux pas ouvrir plus de 8 salons.", "Non puoi avere più di 8 stanze aperte.",
        "No puedes tener más de 8 salas abiertas." } },
    // Error 70.
    { 207,
      { "This player takes no friend requests.", "Dieser Spieler nimmt keine Freundschaftsanfragen an.",
        "Ce joueur n'accepte aucune demande d'ami.", "Questo giocatore non accetta richieste di amicizia.",
        "Este jugador no acepta solicitudes de amistad." } },
    { 208,
      { "The room took too long to answer.", "Der Raum hat zu lange nicht geantwortet.",
        "Le salon a mis trop de temps à répondre.", "La stanza ha impiegato troppo a rispondere.",
        "La sala ha tardado demasiado en responder." } },
    { 209,
      { "Terms of use", "Nutzungsbedingungen", "Conditions d'utilisation", "Termini d'uso", "Condiciones de uso" } },
    { 210,
      { "This player is not your friend any more.", "Dieser Spieler ist nicht mehr dein Freund.",
        "Ce joueur n'est plus ton ami.", "Questo giocatore non è più tuo amico.", "Este jugador ya no es tu amigo." } },
    { 211,
      { "Your photo becomes your new avatar.", "Dein Foto wird dein neuer Avatar.",
        "Ta photo devient ton nouvel avatar.", "La tua foto diventa il tuo nuovo avatar.",
        "Tu foto será tu nuevo avatar." } },
    { 212,
      { "This avatar is not ready yet.", "Dieser Avatar ist noch nicht bereit.", "Cet avatar n'est pas encore prêt.",
        "Questo avatar non è ancora pronto.", "Este avatar aún no está listo." } },
    { 213,
      { "This avatar cannot be chosen.", "Dieser Avatar kann nicht gewählt werden.",
        "Cet avatar ne peut pas être choisi.", "Questo avatar non può essere scelto.",
        "No se puede elegir este avatar." } },
    { 214,
      { "Delete this avatar?", "Diesen Avatar löschen?", "Supprimer cet avatar ?", "Eliminare questo avatar?",
        "¿Borrar este avatar?" } },
    { 215,
      { "You have 10 photos already. Replace one of them?", "Du hast schon 10 Fotos. Eins davon ersetzen?",
        "Tu as déjà 10 photos. En remplacer une ?", "Hai già 10 foto. Vuoi sostituirne una?",
        "Ya tienes 10 fotos. ¿Cambiar una?" } },
    { 216,
      { "Choose the photo to replace", "Wähle das Foto, das ersetzt wird", "Choisis la photo à remplacer",
        "Scegli la foto da sostituire", "Elige la foto que quieres cambiar" } },
    // Error 93.
    { 217,
      { "This message does not exist any more.", "Diese Nachricht gibt es nicht mehr.", "Ce message n'existe plus.",
        "Questo messaggio non esiste più.", "Este mensaje ya no existe." } },
    { 218, { "Leaderboard", "Bestenliste", "Classement", "Classifica", "Clasificación" } },
    { 219, { "Delete", "Löschen", "Effacer", "Elimina", "Borrar" } },
    { 220, { "Edit", "Bearbeiten", "Modifier", "Modifica", "Editar" } },
    { 221, { "Profile", "Profil", "Profil", "Profilo", "Perfil" } },
    { 222, { "Avatar", "Avatar", "Avatar", "Avatar", "Avatar" } },
    { 223, { "Chat", "Chat", "Chat", "Chat", "Chat" } },
    { 224, { "Trophies", "Trophäen", "Trophées", "Trofei", "Trofeos" } },
    { 225, { "Write", "Neu", "Écrire", "Scrivi", "Escribir" } },
    { 226, { "Reply", "Antworten", "Répondre", "Rispondi", "Responder" } },
    { 227, { "Delete", "Löschen", "Effacer", "Elimina", "Borrar" } },
    { 228, { "Country", "Land", "Pays", "Paese", "País" } },
    { 229, { "Online", "Online", "En ligne", "Online", "Online" } },
    { 230, { "Offline", "Offline", "Hors ligne", "Offline", "Offline" } },
    { 231, { "Games", "Spiele", "Jeux", "Giochi", "Juegos" } },
    { 232, { "Loading...", "Lädt...", "Chargement...", "Caricamento...", "Cargando..." } },
    { 233, { "Sent", "Ausgang", "Envoyés", "Inviati", "Envíos" } },
    { 234, { "Received", "Eingang", "Reçus", "Ricevuti", "Recibidos" } },
    { 235, { "Comparison", "Vergleich", "Comparaison", "Confronto", "Comparación" } },
    { 236, { "Choose an avatar", "Wähle einen Avatar", "Choisis un avatar", "Scegli un avatar", "Elige un avatar" } },
    { 237, { "Choose your country", "Wähle dein Land", "Choisis ton pays", "Scegli il tuo paese", "Elige tu país" } },
    { 238, { "Photo", "Foto", "Photo", "Foto", "Foto" } },
    { 239, { "Colours", "Farben", "Couleurs", "Colori", "Colores" } },
    { 240, { "Friends", "Freunde", "Amis", "Amici", "Amigos" } },
    { 241, { "Notice", "Hinweis", "Information", "Avviso", "Aviso" } },
    { 242,
      { "Your account has logged in from another place.", "Dein Konto wurde an einem anderen Ort angemeldet.",
        "Ton compte s'est connecté depuis un autre endroit.",
        "Il tuo account ha effettuato l'accesso da un altro luogo.", "Tu cuenta se ha conectado desde otro lugar." } },
};

// The texts of every id, in order, in the language at `language`.
std::vector<std::string> Texts(size_t language)
{
    // Made at full size with every text empty, so that the loops below can assign by id in
    // whatever order their rows come. An id that no row fills keeps its empty text, and that is
    // what MissingString looks for; appending the texts instead would close such a gap and shift
    // every later string. The size is the same constant the check counts to, so the two stay in
    // step.
    std::vector<std::string> texts(kOverlayStringCount);
    // Country i goes to string 52 + i: United States (i = 0) to 52, Ecuador (i = 19) to 71,
    // Venezuela (i = 82) to 134. The bound is the 83 asserted beside kCountries, so a change to
    // the list means changing the assertion and this loop together. The language index is not
    // checked here and must be below kLanguageCount.
    for (int i = 0; i < 83; ++i)
        texts[kFirstCountry + i] = kCountries[i].text[language];
    // The remaining ids are 0 to 51 and 135 to 242, that is 52 + 108 = 160 rows, which with the 83
    // countries make up the 243 strings. As this loop runs second, a row given an id from 52 to
    // 134 by mistake would replace a country name, and the check would not notice because the text
    // is not empty.
    for (const Text& text : kTexts)
        texts[text.id] = text.words.text[language];
    // From here on a text's position is its id: element 232 is the loading caption in the chosen
    // language. Callers must keep the order and the empty entries, since nothing else in the
    // vector tells which string is which. The vector holds copies of the literals, so the result
    // is independent of the tables and belongs to the caller.
    return texts;
}

// The tables of every language; false, with the run failed, when a string
// lacks its text in one of them.
bool StringPack(PackFolder& folder, std::vector<uint8_t>& bytes)
{
    // One pack gathers the records of every language, two for each, so it is created outside the
    // loop. It is local until the end: when a language turns out to be incomplete, the records
    // already added vanish with it and the caller's bytes stay as they were.
    packkit::OverlayPackWriter pack(packkit::OverlayPackWriter::ZLIB);
    // The index does two jobs, choosing the table's name in kLanguages and the column of words in
    // Texts, which is why both must keep the same order. Index 4, for example, pairs "SP" with the
    // Spanish column. The languages are handled one after the other and the first incomplete one
    // ends the run, so after filling a reported gap another run may name a gap in a later
    // language.
    for (size_t i = 0; i < kLanguageCount; ++i) {
        // Held as a std::string because the record names below are built with +, which cannot join
        // a plain character pointer and a literal. The same name goes into the message about a
        // missing text.
        const std::string language = kLanguages[i];
        // Built afresh for each language, all 243 entries at once, so no text of the previous
        // language can remain where the present one has a gap. A gap therefore shows up as an
        // empty entry and not as, say, an English text in the German table.
        const std::vector<std::string> texts = Texts(i);
        // Checked before the table writer sees any text, so an incomplete language adds no records
        // to the pack. An empty result means that all is there. Otherwise it names the lowest id
        // concerned: with the German text of string 232 left empty it would be "string 232 has no
        // text in the table DE". Further gaps in the same language are not listed.
        const std::string missing = MissingString(language, texts);
        // The pack's file name is put in front, since the check itself knows only the table,
        // giving for instance "ovq_str.pak: string 232 has no text in the table DE". Returning
        // here skips the assignment to bytes, and the result of fail tells WriteOverlaySamples not
        // to add the file.
        if (!missing.empty())
            return folder.fail("ovq_str.pak: " + missing);
        // A new writer for each language, so each table starts from nothing. Declared outside the
        // loop, it would still hold the 243 English texts when the German ones were added, and
        // string 0 of the German table would no longer come first.
        packkit::OverlayStringTableWriter table;
        // The writer is given no ids, only the texts in turn, so the order of the calls is the
        // numbering: the first call is string 0 and the last string 242. Leaving out a text here,
        // even a repeated one, would move every string after it down by one.
        for (const std::string& text : texts)
            table.add(text);
        // Taken only after the last text has been added, because the offsets must cover the whole
        // table. This record and the next describe the same table and must come from the same
        // writer; offsets from one language would not fit the texts of another, whose words differ
        // in length.
        pack.add(language + ".off", table.offsets());
        // Shares the language's name with the offsets, so the first pass adds "EN.off" and
        // "EN.bin" and the last "SP.off" and "SP.bin", ten records in all. A language added to
        // kLanguages gets its own pair without a change here.
        pack.add(language + ".bin", table.texts());
    }
    // Reached only when every language has passed its check, so the caller gets either the full
    // pack or nothing. The bytes are taken after the loop because each pass still adds records.
    bytes = pack.bytes();
    return true;
}

} // namespace

// Builds the whole string pack in memory and hands it to the folder in one step. There is no
// return value: a missing text is reported through the folder's fail, which StringPack has called
// by the time it returns false, so a caller has to look to the folder for the outcome.
void WriteOverlaySamples(PackFolder& folder)
{
    std::vector<uint8_t> bytes;
    // No else branch is needed, as the failure and its message are already with the folder. Adding
    // the file regardless would pass on an empty vector under the pack's name, since StringPack
    // leaves the bytes alone when it fails.
    if (StringPack(folder, bytes))
        folder.addBesidePack("ovq_str.pak", bytes);
}
