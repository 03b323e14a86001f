/*
 * Holds the built-in French labels and messages and copies them into a PhraseTable's LabelPhrases
 * and MessagePhrases arrays. LoadDefaultPhrases fills every slot from the two tables.
 * LoadAddedPhrases refills only the slots past the original counts and leaves the lower slots as
 * they were loaded. newLabel and builtInMessage read the same tables later, so a label left blank
 * by a phrase file, or a caller needing the untranslated message, still gets a text. Throughout, a
 * phrase's position in its array is its number, and static_asserts tie both array lengths to
 * PhraseTable's counts.
 */
#include "AppContext.h"
#include "PhraseTable.h"

#include <iterator>

using namespace Qt::StringLiterals;

// The French texts the program shows when no "defaut.lng" is present. Trailing blanks and
// spellings are part of the texts: captions are built by appending to some of them, and
// stored settings (the licence window's field labels) hold them as they are.

namespace {

// Position in this array is the label number that LabelPhrases and newLabel use. An entry may only
// be appended or changed in place: inserting one shifts every later number, and the texts then
// land on the wrong captions. Entries holding only "-" still take their number, so later labels
// keep theirs. The index comments are for reading only; the compiler checks just the total length.
// Every entry must be non-null, because each reader converts it with QString::fromUtf16 without a
// test. Adjacent literals, as in entries 130 and 140, join into one entry.
constexpr const char16_t *BuiltInLabels[] = {
    /*   0 */ u"&Nouvelle base",
    /*   1 */ u"&Ouvrir une base",
    /*   2 */ u"&Enregistrer sous ...",
    /*   3 */ u"&Imprimer",
    /*   4 */ u"&Aperçu",
    /*   5 */ u"&Configurer l'imprimante",
    /*   6 */ u"&Quitter",
    /*   7 */ u"Mode d'impression multiple",
    /*   8 */ u"par Référence",
    /*   9 */ u"par Date de vente",
    /*  10 */ u"par Prenom, Nom",
    /*  11 */ u"par Nom, Prénom",
    /*  12 */ u"par Email",
    /*  13 */ u"par Nom de produit",
    /*  14 */ u"&Rechercher",
    /*  15 */ u"par Montant Net",
    /*  16 */ u"Valider",
    /*  17 */ u"Modifier",
    /*  18 */ u"Initialiser",
    /*  19 */ u"Aide",
    /*  20 */ u"A &Propos de ...",
    /*  21 */ u"&Fichier",
    /*  22 */ u"Envoyer votre contribution",
    /*  23 */ u"A&ffichage",
    /*  24 */ u"&?",
    /*  25 */ u"&Affichage",
    /*  26 */ u"Paramètres d'affichage",
    /*  27 */ u"Police...",
    /*  28 */ u"Gras",
    /*  29 */ u"Italique",
    /*  30 */ u"Souligné",
    /*  31 */ u"Couleurs Texte",
    /*  32 */ u"Français (FR)",
    /*  33 */ u"Anglais (US)",
    /*  34 */ u"Déconnexion !",
    /*  35 */ u"Automatique",
    /*  36 */ u"Personnalisé",
    /*  37 */ u"Mode d'impression simple",
    /*  38 */ u"Générer la licence",
    /*  39 */ u"Sauvegarder une base",
    /*  40 */ u"Ouvrir une base",
    /*  41 */ u"Accès au courrier",
    /*  42 */ u"Base de données de ",
    /*  43 */ u"Barre d'outils",
    /*  44 */ u"Barre d'état",
    /*  45 */ u"Petite taille",
    /*  46 */ u"Taille moyenne",
    /*  47 */ u"Grande Taille",
    /*  48 */ u"Contacter l'auteur",
    /*  49 */ u"Référence",
    /*  50 */ u"Type de Produit ",
    /*  51 */ u"Date de Vente ",
    /*  52 */ u"Prénom, nom du client",
    /*  53 */ u"Email",
    /*  54 */ u"Produit",
    /*  55 */ u"Adresse",
    /*  56 */ u"Montant Brut",
    /*  57 */ u"Ventes par Ruroded !",
    /*  58 */ u"Actions",
    /*  59 */ u"Ajouter une vente",
    /*  60 */ u"Modifier une vente",
    /*  61 */ u"Supprimer une vente",
    /*  62 */ u"Gestion d'une vente",
    /*  63 */ u"Récupération des infos de vente de Ruroded! par mail",
    /*  64 */ u"Non",
    /*  65 */ u"Générer une licence ",
    /*  66 */ u"Montant Net",
    /*  67 */ u"Envoyer un document au destinataire sélectionné",
    /*  68 */ u"Envoyer la licence au destinataire sélectionné",
    /*  69 */ u"Envois de documents",
    /*  70 */ u"Envoyer un document à tous",
    /*  71 */ u"Statistiques",
    /*  72 */ u"Gestion des produits",
    /*  73 */ u"Gestion des enveloppes",
    /*  74 */ u"Opérations diverses",
    /*  75 */ u"Liste des produits",
    /*  76 */ u"Couleur de la ligne sélectionnée",
    /*  77 */ u"Couleurs prédéfinies",
    /*  78 */ u"Gestion des clients",
    /*  79 */ u"Liste des clients",
    /*  80 */ u"Trier",
    /*  81 */ u"Version",
    /*  82 */ u"Française",
    /*  83 */ u"Anglaise",
    /*  84 */ u"Espagnole",
    /*  85 */ u"Editer le fichier Langue",
    /*  86 */ u"Liste des phrases",
    /*  87 */ u"Au début",
    /*  88 */ u"A la fin",
    /*  89 */ u"Partout",
    /*  90 */ u"Oui",
    /*  91 */ u"Passer",
    /*  92 */ u"Sortir",
    /*  93 */ u"Critères de recherche :",
    /*  94 */ u"Saisir le mot recherché",
    /*  95 */ u"Rechercher",
    /*  96 */ u"Suivant",
    /*  97 */ u"Janvier",
    /*  98 */ u"Février",
    /*  99 */ u"Mars",
    /* 100 */ u"Avril",
    /* 101 */ u"Mai",
    /* 102 */ u"Juin",
    /* 103 */ u"Juillet",
    /* 104 */ u"Aout",
    /* 105 */ u"Septembre",
    /* 106 */ u"Octobre",
    /* 107 */ u"Novembre",
    /* 108 */ u"Décembre",
    /* 109 */ u"Tous les mois",
    /* 110 */ u"Tous les ventes",
    /* 111 */ u"Autres Ventes",
    /* 112 */ u"Ventes de l'année ",
    /* 113 */ u"Licence",
    /* 114 */ u"Document",
    /* 115 */ u"Nom, prénom du client",
    /* 116 */ u"Nom",
    /* 117 */ u"Type de licence",
    /* 118 */ u"Types d'enveloppe",
    /* 119 */ u"Imprimer les coordonnées du client",
    /* 120 */ u"- vertical +",
    /* 121 */ u"- horizontal +",
    /* 122 */ u"Imprimer les coordonnées pour tous les clients",
    /* 123 */ u"Ventes par mois",
    /* 124 */ u"Années",
    // Texts of the program's own windows, after the original ones (markers: PhraseTable.h).
    /* 125 */ u"Aucune vente en %2 %3 (%4)",
    /* 126 */ u"Aucune vente, tous mois confondus (%4)",
    /* 127 */ u"ventes Ruroded!",
    /* 128 */ u"autres ventes",
    /* 129 */ u"toutes les ventes",
    /* 130 */
    u"Aucune vente pour l'instant : importez les e-mails de commande de la boutique "
    u"Ruroded! ou ajoutez une vente à la main (menu %1), ou déposez un de ces e-mails "
    u"sur cette fenêtre.",
    // The compose window and the password question (markers: PhraseTable.h).
    /* 131 */ u"Nouveau message",
    /* 132 */ u"Destinataire :",
    /* 133 */ u"Objet :",
    /* 134 */ u"Pièce jointe :",
    /* 135 */ u"Votre texte (facultatif) :",
    /* 136 */ u"Envoyer",
    /* 137 */ u"Annuler",
    /* 138 */ u"Mot de passe",
    /* 139 */ u"Mot de passe de %1 :",
    /* 140 */
    (u"Aucun trousseau de clés ne répond : ce mot de passe est gardé jusqu'à la fermeture "
     u"du programme seulement."),
    /* 141 */ u"Aperçu avant impression",
    /* 142 */ u"Exporter en PDF…",
    /* 143 */ u"Enregistrer l'image…",
    // The database password command and its window (markers: PhraseTable.h).
    /* 144 */ u"Mot de passe de la base…",
    /* 145 */ u"Mot de passe actuel :",
    /* 146 */ u"Nouveau mot de passe :",
    /* 147 */ u"Confirmez le nouveau mot de passe :",
    /* 148 */ u"Paramètres de messagerie",
    /* 149 */ u"Boîte de réception",
    /* 150 */ u"Boîte aux lettres de cet ordinateur",
    /* 151 */ u"Compte IMAP",
    /* 152 */ u"Serveur :",
    /* 153 */ u"Port :",
    /* 154 */ u"Sécurité :",
    /* 155 */ u"Utilisateur :",
    /* 156 */ u"Mot de passe :",
    /* 157 */ u"Dossier :",
    /* 158 */ u"Choisir…",
    /* 159 */ u"Envoi des messages",
    /* 160 */ u"Par le programme de messagerie du bureau",
    /* 161 */ u"Par Kadrun, avec un serveur SMTP",
    /* 162 */ u"Commande :",
    /* 163 */ u"Adresse de l'expéditeur :",
    /* 164 */ u"Ne pas présenter les notifications des ventes déjà enregistrées",
    /* 165 */ u"Tester",
    /* 166 */ u"Enregistrer",
    /* 167 */ u"Aucune",
    /* 168 */ u"Boîte :",
    /* 169 */ u"Effacer",
    /* 170 */ u"Domaine de la boutique :",
    /* 171 */ u"Expéditeur :",
    /* 172 */ u"(adresse inconnue)",
    /* 173 */ u"Tous les exécutables (*)",
    /* 174 */
    u"Aucun trousseau de clés ne répond : le mot de passe de la base de ventes %1 n'est gardé "
    u"nulle part. Mot de passe de la base :",
    /* 175 */ u"Lecture de la boîte terminée.",
    /* 176 */ u"Ventes enregistrées : %1",
    /* 177 */ u"Ventes mises à jour : %1",
    /* 178 */ u"Déjà enregistrées, laissées telles quelles : %1",
    /* 179 */ u"Passées : %1",
    /* 180 */ u"Envoi du message",
    /* 181 */ u"Envoi du message à %1 ...",
    /* 182 */ u"Messages qui ne sont pas des notifications : %1",
    /* 183 */ u"Messages illisibles : %1",
    /* 184 */ u"Notifications sans la signature vérifiée de la boutique : %1",
    /* 185 */ u"Aucun message n'a été lu.",
    /* 186 */
    u"La base de ventes %1 ne s'ouvre pas avec le mot de passe gardé. Mot de passe de la base :",
    /* 187 */ u"Ce mot de passe n'ouvre pas la base de ventes %1. Mot de passe de la base :",
    /* 188 */
    u"La base n'est pas encore protégée : son mot de passe est celui du programme, que chacun peut "
    u"connaître. Elle ne sera protégée qu'une fois un mot de passe choisi ici.",
    /* 189 */ u"Les copies de sécurité prennent le nouveau mot de passe…",
    /* 190 */
    u"Aucune imprimante n'est installée sur cet ordinateur : choisissez « Imprimer dans un fichier "
    u"(PDF) » avec « Configurer l'imprimante », ou installez une imprimante.",
    /* 191 */ u"Le système d'impression a refusé l'impression.",
    /* 192 */ u"-",
    /* 193 */ u"-",
    /* 194 */ u"-",
    /* 195 */ u"-",
    /* 196 */ u"-",
    /* 197 */ u"-",
    /* 198 */ u"-",
    /* 199 */ u"-",
    /* 200 */ u"-",
    /* 201 */ u"-",
    /* 202 */ u"-",
    /* 203 */ u"-",
    /* 204 */ u"-",
    /* 205 */ u"-",
    /* 206 */ u"-",
    /* 207 */ u"-",
    /* 208 */ u"Ventes des années ",
    /* 209 */ u"fr",
    /* 210 */ u"-",
    /* 211 */ u"-",
    /* 212 */ u"-",
    /* 213 */ u"-",
    /* 214 */ u"-",
    /* 215 */ u"-",
    /* 216 */ u"-",
    /* 217 */ u"-",
    /* 218 */ u"-",
    /* 219 */ u"-",
    /* 220 */ u"Liste des ventes",
    /* 221 */ u"Achats du client",
    /* 222 */ u"Paramètre %1",
    /* 223 */ u"Couleur prédéfinie %1",
    /* 224 */ u"Texte de la phrase",
    /* 225 */ u"Monnaie de la vente",
};
// The labels the program knew before its own windows were added.
constexpr int OriginalLabelCount = 125;
// Fails the build when this array and PhraseTable::LabelCount disagree, so adding a label means
// appending it here and raising the count together. The loops below run up to LabelCount and index
// this array directly, so a shorter array would be read past its end without this check.
static_assert(std::size(BuiltInLabels) == PhraseTable::LabelCount);

// Message 0 (the quit question) is built from the application title below; message 33 has
// no built-in text.
constexpr const char16_t *BuiltInMessages[] = {
    /*   0 */ nullptr,
    /*   1 */ u"Avant de créer une nouvelle base, voulez vous sauvegarder la base actuelle ?",
    /*   2 */ u"Création réussie !",
    /*   3 */ u"Le produit existe déjà, désirez vous le mettre à jour ?",
    /*   4 */ u"Mise à jour éffectuée !",
    /*   5 */ u"Veuillez renseigner un type de produit !",
    /*   6 */ u"Veuillez renseigner le nom du produit !",
    /*   7 */ u"A Propos ...",
    /*   8 */ u"Progression de la lecture des emails ...",
    /*   9 */ u"Traduction pour",
    /*  10 */ u"Voulez vous réellement imprimer les enveloppes de tous les clients ?",
    /*  11 */ u"Traitement Ruroded!",
    /*  12 */ u"Editeur de version",
    /*  13 */ u"Recherches",
    /*  14 */ u"Veuillez renseigner une information !",
    /*  15 */ u"Veuillez cocher au moins une option",
    /*  16 */ u"Recherche terminée ...",
    /*  17 */ u"Voulez vous continuer la création ?",
    /*  18 */ u"Opération terminée !",
    /*  19 */ u" Pour gérer facilement vos ventes !",
    /*  20 */ u"Voulez vous vraiement supprimer cette vente ?",
    /*  21 */ u"Vente supprimée !",
    /*  22 */ u"Impression terminée !",
    /*  23 */ u"Veuillez renseigner la référence du produit !",
    /*  24 */ u"Veuillez renseigner la date de vente",
    /*  25 */ u"Veuillez renseigner le nom",
    /*  26 */ u"Veuillez renseigner le prénom",
    /*  27 */ u"Veuillez renseigner l'email",
    /*  28 */ u"Veuillez renseigner le montant",
    /*  29 */ u"Veuillez renseigner l'adresse",
    /*  30 */ u"Veuillez renseigner le code postal",
    /*  31 */ u"Veuillez renseigner le nom de la ville",
    /*  32 */ u"Veuillez renseigner le nom du pays",
    /*  33 */ nullptr,
    /*  34 */ u"Paramètres de génération de clé :",
    /*  35 */ u"Voir les paramètres",
    /*  36 */ u"Le programme de génération est introuvable !",
    /*  37 */ u"Logiciel",
    // Texts of the program's own windows, after the original ones.
    /*  38 */ u"La vente n° %1 n'existe plus : elle a été supprimée entre-temps.",
    /*  39 */ u"Le fichier %1 n'a pas pu être écrit.",
    /*  40 */ u"L'imprimante %1 n'a pas pu commencer l'impression.",
    // The products window, the file commands, the password and the phrase editor.
    /*  41 */ u"Un autre produit porte déjà ce nom : choisissez-en un autre.",
    /*  42 */
    u"Les ventes ont été effacées. La base d'avant est gardée dans la copie de sécurité %1.",
    /*  43 */ u"La copie de sécurité de la base n'a pas pu être faite : %1",
    /*  44 */ u"%1 La base de ventes actuelle n'a pas été modifiée.",
    /*  45 */ u"Les deux nouveaux mots de passe ne sont pas identiques.",
    /*  46 */ u"Veuillez renseigner le nouveau mot de passe !",
    /*  47 */ u"Le mot de passe actuel est incorrect.",
    /*  48 */
    u"Le mot de passe de la base a été changé. Il est gardé dans le trousseau de clés du bureau.",
    /*  49 */
    u"Aucun trousseau de clés ne répond : le nouveau mot de passe serait perdu à la fermeture du "
    u"programme. Le mot de passe n'a pas été changé.",
    /*  50 */
    u"Le nouveau mot de passe n'a pas pu être gardé dans le trousseau de clés (%1). Le mot de "
    u"passe de la base n'a pas été changé.",
    /*  51 */ u"Le fichier %1 n'a pas pu être écrit : %2. Vos modifications restent dans la liste.",
    /* 52 */ u"La boîte de réception contient %1 message(s).",
    /* 53 */ u"Le serveur d'envoi accepte la connexion.",
    /* 54 */
    u"Le certificat de %1 n'est garanti par aucune autorité connue. "
    u"Empreinte SHA-256 : %2. L'accepter pour ce serveur ?",
    /* 55 */ u"Le programme %1 n'a pas pu démarrer.",
    /* 56 */ u"L'envoi s'est arrêté à la vente n° %1 : %2",
    /* 57 */ u"Signé par la boutique : signature vérifiée.",
    /* 58 */
    u"Ce message ne porte pas la signature de la boutique : il peut être un faux. Vérifiez cette "
    u"vente dans la boutique avant de l'enregistrer.",
    /* 59 */
    u"Signature non vérifiée : aucun domaine de la boutique n'est renseigné dans les paramètres de "
    u"messagerie.",
    /* 60 */ u"Texte sans en-têtes de message : rien ne permet de savoir qui l'a envoyé.",
    /* 61 */ u"Le message a plusieurs expéditeurs (en-têtes From) : l'un d'eux a pu être ajouté.",
    /* 62 */ u"Le message ne porte aucune signature.",
    /* 63 */ u"Le message n'est signé que par d'autres domaines que celui de la boutique.",
    /* 64 */
    u"Le certificat de %1 n'est pas reconnu (%2). Empreinte SHA-256 : %3. L'accepter pour ce "
    u"serveur seulement ?",
    /* 65 */ u"-",
    /* 66 */ u"-",
    /* 67 */ u"-",
    /* 68 */ u"-",
    /* 69 */ u"-",
    /* 70 */
    u"La base de ventes est ouverte. Garder son mot de passe dans le trousseau de clés du bureau, "
    u"pour les prochains démarrages et pour kadrun-tool ?",
    /* 71 */
    u"Aucun trousseau de clés ne répond : le mot de passe de la base sera redemandé au prochain "
    u"démarrage.",
    /* 72 */
    u"Le mot de passe de la base a été changé. Le trousseau de clés le garde comme nouveau mot de "
    u"passe en attente, qui ouvre aussi la base.",
    /* 73 */ u"Ces copies de sécurité n'ont pas pris le nouveau mot de passe : %1",
    /* 74 */ u"-",
    /* 75 */ u"-",
    /* 76 */ u"-",
    /* 77 */ u"-",
    /* 78 */ u"-",
    /* 79 */ u"-",
    /* 80 */ u"-",
    /* 81 */ u"-",
    /* 82 */ u"-",
    /* 83 */ u"Fermer la fenêtre sans enregistrer ce qui a été saisi ?",
    /* 84 */ u"-",
    /* 85 */ u"-",
    /* 86 */ u"-",
    /* 87 */ u"-",
    /* 88 */ u"-",
    /* 89 */ u"-",
    /* 90 */ u"-",
    /* 91 */ u"-",
    /* 92 */ u"-",
    /* 93 */ u"-",
    /* 94 */ u"Une vente importée de la boîte de réception a été enregistrée.",
    /* 95 */ u"%1 ventes importées de la boîte de réception ont été enregistrées.",
    /* 96 */ u"La base de ventes %1 n'existe pas.",
    /* 97 */ u"Le fichier %1 n'est pas une base de ventes : %2",
    /* 98 */
    u"Impossible de lire la base de ventes %1 : le mot de passe de la base est incorrect, ou ce "
    u"fichier n'est pas une base de ventes.",
    /* 99 */ u"La base de ventes %1 est endommagée.",
    /* 100 */
    u"La base de ventes %1 est utilisée par un autre programme. Réessayez dans un instant.",
    /* 101 */ u"La base de ventes %1 est en lecture seule : rien n'a été modifié.",
    /* 102 */
    u"Impossible d'ouvrir ou de modifier la base de ventes %1 : le fichier ou son dossier est "
    u"absent ou en lecture seule.",
    /* 103 */ u"Accès refusé à la base de ventes %1.",
    /* 104 */ u"Le disque est plein : la base de ventes %1 n'a pas été modifiée.",
    /* 105 */ u"Erreur de lecture ou d'écriture de la base de ventes %1 (%2).",
    /* 106 */ u"Erreur de la base de ventes %1 : %2",
    /* 107 */ u"Le produit n° %1 n'existe plus : rien n'a été enregistré.",
    /* 108 */
    u"Le type de produit « %1 » de la vente n° %2 n'est pas un numéro : rien n'a été enregistré.",
    /* 109 */ u"La vente n° %1 n'existe plus : rien n'a été enregistré.",
    /* 110 */ u"La copie de la base de ventes ne peut pas remplacer la base elle-même.",
    /* 111 */ u"Impossible d'écrire la copie de la base de ventes %1 : %2",
    /* 112 */ u"La copie vers %1 a échoué. %2",
    /* 113 */ u"La copie vers %1 a échoué : %2",
    /* 114 */ u"La base de ventes ne peut pas être remplacée pendant une modification.",
    /* 115 */ u"La base de ventes n'a pas été remplacée. %1",
    /* 116 */ u"La base de ventes %1 est endommagée : %2",
    /* 117 */ u"Le mot de passe de la base ne peut pas changer pendant une modification.",
    /* 118 */ u"Le mot de passe de la base de ventes %1 n'a pas pu être changé. %2",
    /* 119 */ u"L'ancien mot de passe reste en vigueur.",
    /* 120 */ u"impossible de créer le dossier %1.",
    /* 121 */ u"la copie vers %1 a échoué.",
    /* 122 */
    u"Le fichier %1 ne s'ouvre pas avec ce mot de passe, ou ce n'est pas une base de ventes.",
    /* 123 */ u"Le fichier %1 est endommagé.",
    /* 124 */ u"Le fichier %1 est utilisé par un autre programme. Réessayez dans un instant.",
    /* 125 */ u"Impossible d'ouvrir le fichier %1 : il est absent ou illisible.",
    /* 126 */ u"Impossible de lire le fichier %1 : %2",
    /* 127 */ u"Le fichier %1 n'existe pas.",
    /* 128 */ u"Le fichier %1 n'est pas une base de ventes.",
    /* 129 */
    u"Le fichier %1 n'est pas une base de ventes. C'est une base de données sans mot de passe.",
    /* 130 */ u"Le fichier %1 n'est pas une base de ventes : la table Ventes manque.",
    /* 131 */ u"Le fichier %1 est endommagé : %2",
    /* 132 */ u"la table %1 n'appartient pas à une base de ventes.",
    /* 133 */ u"l'index %1 n'appartient pas à une base de ventes.",
    /* 134 */ u"elle contient un déclencheur (%1).",
    /* 135 */ u"elle contient une vue (%1).",
    /* 136 */ u"elle contient un objet inconnu (%1).",
    /* 137 */ u"la table %1 manque.",
    /* 138 */ u"la table %1 n'a pas les colonnes attendues.",
    /* 139 */ u"« %1 »",
    /* 140 */ u"%1 (%2)",
    /* 141 */ u"-",
    /* 142 */ u"-",
    /* 143 */ u"-",
    /* 144 */ u"-",
    /* 145 */ u"-",
    /* 146 */ u"certificat auto-signé",
    /* 147 */ u"autorité de certification inconnue",
    /* 148 */ u"certificat expiré",
    /* 149 */ u"certificat pas encore valide",
    /* 150 */ u"le certificat est celui d'un autre serveur",
    /* 151 */ u"le certificat n'est pas celui d'un serveur TLS",
    /* 152 */ u"certificat illisible",
    /* 153 */ u"certificat non reconnu",
    /* 154 */ u"%1, %2",
    /* 155 */ u"Le fichier %1 n'a pas pu être lu : %2",
    /* 156 */ u"Le fichier %1 dépasse %2 Mo : ce n'est pas un e-mail.",
    /* 157 */ u"La lecture a été arrêtée.",
    /* 158 */ u"Le serveur de messagerie %1 n'a pas permis de se connecter en %2 secondes.",
    /* 159 */
    u"Impossible de joindre le serveur de messagerie %1 : il ne répond pas ou son nom est inconnu.",
    /* 160 */ u"Le serveur de messagerie %1 ne répond pas.",
    /* 161 */ u"Le serveur de messagerie %1 a refusé l'identifiant ou le mot de passe.",
    /* 162 */ u"La connexion chiffrée (TLS) avec le serveur de messagerie %1 a échoué.",
    /* 163 */ u"Le serveur de messagerie %1 ne permet pas de chiffrer la connexion (STARTTLS).",
    /* 164 */
    u"La connexion avec le serveur de messagerie %1 a été coupée ou le serveur ne répond plus "
    u"(%2).",
    /* 165 */ u"Le serveur de messagerie %1 a refusé la commande (%2).",
    /* 166 */ u"%1 Réponse du serveur : « %2 »",
    /* 167 */ u"Aucun serveur de messagerie n'est indiqué.",
    /* 168 */ u"Mémoire insuffisante pour la messagerie.",
    /* 169 */ u"Le serveur de messagerie %1 n'a présenté aucun certificat.",
    /* 170 */ u"Le certificat du serveur de messagerie %1 est refusé (%2).",
    /* 171 */
    u"Le certificat du serveur de messagerie %1 n'est pas reconnu (%2). Son empreinte SHA-256 est "
    u"%3 : ne l'acceptez que si c'est bien celle de votre serveur.",
    /* 172 */ u"La connexion au serveur de messagerie n'est pas ouverte.",
    /* 173 */ u"connexion",
    /* 174 */ u"ouverture de la boîte %1",
    /* 175 */ u"liste des messages",
    /* 176 */ u"lecture des messages",
    /* 177 */ u"Le message %1 n'existe pas dans la boîte aux lettres.",
    /* 178 */ u"Le message %1 est trop volumineux (%2 Mo) : il est passé.",
    /* 179 */
    u"Le message %1 est plus long que les %2 octets annoncés par le serveur : il a été coupé et il "
    u"est passé.",
    /* 180 */ u"Le message %1 n'est plus sur le serveur.",
    /* 181 */
    u"Aucune boîte aux lettres n'est choisie ni trouvée sur cet ordinateur : choisissez-la dans "
    u"les paramètres de messagerie.",
    /* 182 */ u"La boîte aux lettres %1 n'existe pas.",
    /* 183 */ u"%1 n'est pas un dossier Maildir (il n'a ni « cur » ni « new »).",
    /* 184 */ u"%1 est un dossier, pas un fichier mbox.",
    /* 185 */ u"Impossible de lire la boîte aux lettres %1 : %2",
    /* 186 */ u"La boîte aux lettres n'est pas ouverte.",
    /* 187 */ u"La boîte aux lettres %1 a été retirée pendant la lecture.",
    /* 188 */
    u"%1 n'est pas une boîte aux lettres mbox (elle ne commence pas par une ligne « From »).",
    /* 189 */
    u"Le message %1 n'est plus dans la boîte aux lettres : un autre programme l'a retiré.",
    /* 190 */ u"Impossible de lire le message %1 : %2",
    /* 191 */ u"L'adresse e-mail « %1 » n'est pas valide.",
    /* 192 */ u"Le fichier à joindre %1 n'existe pas.",
    /* 193 */ u"Aucune commande d'envoi de message n'est réglée.",
    /* 194 */ u"Le programme de messagerie « %1 » n'a pas pu être lancé : %2",
    /* 195 */ u"Le programme de messagerie « %1 » a échoué (code %2).",
    /* 196 */ u"Le message n'a pas pu être lu : %1",
    /* 197 */ u"il est vide.",
    /* 198 */ u"ce n'est pas un e-mail (contenu binaire).",
    /* 199 */ u"ce n'est pas un e-mail lisible.",
    /* 200 */ u"il ne contient aucun texte.",
    /* 201 */
    u"L'adresse d'expédition « %1 » n'est pas valide : corrigez-la dans les réglages de la "
    u"messagerie.",
    /* 202 */ u"Le fichier à joindre %1 est trop volumineux (%2 Mo).",
    /* 203 */ u"Le fichier à joindre %1 ne peut pas être lu : %2",
    /* 204 */ u"Le message n'a pas pu être préparé.",
    /* 205 */ u"Aucun serveur d'envoi n'est indiqué.",
    /* 206 */ u"Le certificat du serveur d'envoi %1:%2 est refusé (%3).",
    /* 207 */
    u"Le certificat du serveur d'envoi %1:%2 n'est pas reconnu (%3). Son empreinte SHA-256 est %4 "
    u": ne l'acceptez que si c'est bien celle de votre serveur.",
    /* 208 */ u"Le serveur d'envoi %1:%2 n'a présenté aucun certificat.",
    /* 209 */ u"Le serveur d'envoi %1 est introuvable : son nom est inconnu.",
    /* 210 */ u"Impossible de joindre le serveur d'envoi %1 : il ne répond pas.",
    /* 211 */ u"Le serveur d'envoi %1 ne répond plus, ou n'a pas pris le message en %2 secondes.",
    /* 212 */ u"Le serveur d'envoi %1 a refusé l'identifiant ou le mot de passe.",
    /* 213 */ u"Le certificat du serveur d'envoi %1 n'est pas reconnu.",
    /* 214 */ u"La connexion chiffrée (TLS) avec le serveur d'envoi %1 a échoué.",
    /* 215 */ u"Le serveur d'envoi %1 ne permet pas de chiffrer la connexion (STARTTLS).",
    /* 216 */ u"Le serveur d'envoi %1 a refusé le destinataire « %2 ».",
    /* 217 */ u"Le serveur d'envoi %1 a refusé l'adresse d'expédition « %2 ».",
    /* 218 */ u"La connexion avec le serveur d'envoi %1 a été coupée.",
    /* 219 */ u"Le serveur d'envoi %1 n'a pas accepté le message (%2).",
    /* 220 */ u"Aucune fenêtre ne peut s'ouvrir.",
    /* 221 */
    u"Aucun serveur d'envoi n'est indiqué : réglez-le dans les réglages de la messagerie.",
    /* 222 */ u"Le dossier de l'application « %1 » est un fichier, pas un dossier.",
    /* 223 */ u"Le dossier de l'application « %1 » ne peut pas être créé.",
    /* 224 */
    u"Le dossier de l'application « %1 » est en lecture seule : les modifications ne pourront pas "
    u"être enregistrées.",
    /* 225 */
    u"Les fichiers de langue et l'aide du programme sont introuvables (%1) : Kadrun fonctionne "
    u"avec ses textes français intégrés, sans autre langue ni aide. Réinstallez-le pour les "
    u"retrouver.",
    /* 226 */ u"« %1 » ne peut pas être copié vers « %2 » : %3",
    /* 227 */
    u"Le contrôle bouton %1 ne peut pas être chargé depuis « %2 » : %3. L'installation du "
    u"programme est incomplète.",
    /* 228 */ u"ce n'est pas le contrôle attendu",
    /* 229 */ u"Le contrôle bouton %1 ne sait pas créer de bouton.",
    /* 230 */
    u"Le fichier de langue « %1 » ne peut pas être lu : les textes français d'origine sont "
    u"utilisés.",
    /* 231 */
    u"Le fichier de langue « %1 » ne contient aucune phrase : les textes français d'origine sont "
    u"utilisés.",
    /* 232 */
    u"Le fichier de langue « %1 » est introuvable dans le dossier « %2 » : la langue actuelle est "
    u"conservée.",
    /* 233 */ u"Impossible de remplacer « %1 » : %2. La langue actuelle est conservée.",
    /* 234 */ u"Impossible d'écrire le fichier de phrases « %1 » : %2",
    /* 235 */
    u"Les réglages ne peuvent pas être enregistrés dans « %1 » : les changements de cette session "
    u"seront perdus à la fermeture.",
    /* 236 */
    u"Le fichier de verrou « %1 » ne peut pas être créé : un second lancement du programme ne sera "
    u"pas détecté.",
    /* 237 */ u"aucun trousseau de clés ne répond",
    /* 238 */ u"%1 : %2",
    /* 239 */ u"identification",
    /* 240 */ u"fichier introuvable",
    /* 241 */ u"commande manquante.",
    /* 242 */ u"commande inconnue : %1",
    /* 243 */ u"--type attend le nom d'un type de produit.",
    /* 244 */ u"--on-duplicate attend skip ou update.",
    /* 245 */ u"%1 attend une boîte aux lettres.",
    /* 246 */ u"%1 attend une valeur.",
    /* 247 */ u"option inconnue pour %1 : %2",
    /* 248 */ u"parse attend au moins un fichier.",
    /* 249 */ u"import attend un type de produit (--type NOM).",
    /* 250 */ u"import attend au moins un fichier ou une boîte aux lettres.",
    /* 251 */ u"export-csv attend au plus un fichier.",
    /* 252 */ u"print-list n'attend aucun argument.",
    /* 253 */ u"print-list attend le fichier à écrire (--pdf FICHIER).",
    /* 254 */ u"check n'attend aucun argument.",
    /* 255 */ u"impossible de lire %1 : %2",
    /* 256 */ u"%1 dépasse %2 Mo : ce n'est pas une notification.",
    /* 257 */
    u"la notification ne porte pas la signature de la boutique (%1) : vérifiez la vente dans la "
    u"boutique ; --accept-unverified l'enregistre quand même.",
    /* 258 */
    u"vente déjà enregistrée, non mise à jour : la notification ne porte pas la signature de la "
    u"boutique.",
    /* 259 */ u"%1 n'a pas été enregistré : %2",
    /* 260 */
    u"aucun mot de passe n'est gardé pour %1@%2 dans le trousseau : enregistrez-le dans les "
    u"paramètres de messagerie de Kadrun.",
    /* 261 */ u"--password-stdin : impossible de lire l'entrée standard.",
    /* 262 */ u"--password-stdin : aucun mot de passe sur l'entrée standard.",
    /* 263 */ u"celui de l'entrée standard (--password-stdin)",
    /* 264 */ u"celui du trousseau de clés",
    /* 265 */ u"le nouveau en attente dans le trousseau de clés",
    /* 266 */ u"celui des réglages ([Database] Password)",
    /* 267 */ u"(aucun trousseau de clés ne répond)",
    /* 268 */ u"%1 Mots de passe essayés : %2.",
    /* 269 */ u"%1 Mots de passe essayés : %2. Donnez-le avec --password-stdin.",
    /* 270 */ u"impossible d'écrire %1 : %2",
    /* 271 */ u"la sortie standard",
    /* 272 */ u"aucune vente dans cette sélection, aucun PDF écrit.",
    /* 273 */ u"--month attend un mois de 1 à 12 ou all.",
    /* 274 */ u"--year attend une année de quatre chiffres.",
    /* 275 */ u"--channel attend all, shop ou other.",
    /* 276 */ u"--sort attend TRI:1 à TRI:7.",
    /* 277 */ u"%1 %2",
    /* 278 */ u"Copie de la base de ventes dans %1…",
    /* 279 */ u"Copie de sécurité de la base de ventes…",
    /* 280 */ u"Préparation de la base de ventes vide…",
    /* 281 */ u"Vérification de %1…",
    /* 282 */ u"Remplacement de la base de ventes par %1…",
    /* 283 */ u"Chiffrement de la base de ventes avec le nouveau mot de passe…",
    /* 284 */ u"L'opération a été annulée : rien n'a été modifié.",
    /* 285 */
    u"La signature de la boutique ne correspond pas au message : il a été modifié après sa "
    u"signature.",
    /* 286 */
    u"La signature de la boutique ne couvre pas tout le message (expéditeur, objet ou fin du texte "
    u"non signés).",
    /* 287 */ u"La boutique ne publie aucune clé pour cette signature.",
    /* 288 */
    u"La clé de la signature n'a pas pu être obtenue (serveur de noms en échec ou sans réponse) : "
    u"réessayez plus tard.",
    /* 289 */
    u"Cette vente est déjà enregistrée. La notification ne porte pas la signature vérifiée de la "
    u"boutique : la vente enregistrée n'a pas été mise à jour.",
    /* 290 */ u"Vérification du message déposé…",
    /* 291 */
    u"la clé de la signature n'a pas pu être obtenue : la notification n'est pas enregistrée, une "
    u"prochaine lecture la reprendra.",
    /* 292 */ u"Déjà enregistrée : vente n° %1 du %2.",
    /* 293 */ u"Aucune vente ne correspond à « %1 ».",
    /* 294 */ u"Impression de la page %1 sur %2",
    /* 295 */ u"Écriture de la page %1 sur %2 du PDF",
    /* 296 */ u"Lecture des ventes de la liste…",
    /* 297 */ u"Ouverture de la base de ventes…",
    /* 298 */
    u"Le mot de passe de la base a été changé. Aucun trousseau de clés ne répond pour le garder : "
    u"Kadrun le demandera à chaque démarrage. Notez-le en lieu sûr, la base ne s'ouvre pas sans "
    u"lui.",
    /* 299 */ u"--password-stdin : le mot de passe est une ligne d'au plus 1 024 octets.",
};
// The same length check for messages against PhraseTable::MessageCount. Unlike the labels, this
// table may hold nullptr entries (0 and 33). Every reader below either tests for nullptr or stays
// in a range that has none.
static_assert(std::size(BuiltInMessages) == PhraseTable::MessageCount);
// The messages the program knew before its own windows were added.
constexpr int OriginalMessageCount = 38;

} // namespace

// Resets every label and message to its built-in text and discards anything a phrase file loaded
// earlier. The loop first sets message 0 to a null QString, and the assignment after the loop then
// overwrites it, so that assignment has to stay after the loop. Message 33 stays a null QString.
// Example: after the call, MessagePhrases[2] is "Création réussie !" and LabelPhrases[120] is "-
// vertical +".
void PhraseTable::LoadDefaultPhrases()
{
    // No label entry is nullptr, so each one is converted with no test; the conversion reads up to
    // the literal's terminating zero.
    for (int i = 0; i < LabelCount; ++i)
        LabelPhrases[i] = QString::fromUtf16(BuiltInLabels[i]);
    // A nullptr entry becomes a null QString instead of being passed to fromUtf16. In this table
    // that happens only for messages 0 and 33.
    for (int i = 0; i < MessageCount; ++i)
        MessagePhrases[i] = BuiltInMessages[i] ? QString::fromUtf16(BuiltInMessages[i]) : QString();
    // The quit question is built from ApplicationTitle at call time rather than stored, because it
    // embeds the title. With a title T the text is "Voulez vous vraiement quitter T?", with no
    // space before the question mark, matching builtInMessage(0).
    MessagePhrases[0] = u"Voulez vous vraiement quitter "_s + ApplicationTitle + u'?';
}

// Overwrites only the phrases added after the original set: labels from OriginalLabelCount (125)
// and messages from OriginalMessageCount (38) up to the ends of the tables. Labels 0 to 124 and
// messages 0 to 37 keep whatever they hold, so texts loaded into those slots survive. Every higher
// slot is reset to its French text, whatever it held before.
void PhraseTable::LoadAddedPhrases()
{
    // Example: with a translated file loaded, label 16 keeps its translation while label 131
    // becomes "Nouveau message" again.
    for (int i = OriginalLabelCount; i < LabelCount; ++i)
        LabelPhrases[i] = QString::fromUtf16(BuiltInLabels[i]);
    // This loop has no nullptr test. It relies on every message from 38 on having a text, which
    // the table keeps: its only null entries are 0 and 33, both below the start of the loop. An
    // entry added from 38 on must therefore be a literal, even if only "-".
    for (int i = OriginalMessageCount; i < MessageCount; ++i)
        MessagePhrases[i] = QString::fromUtf16(BuiltInMessages[i]);
}

// Gives the current text of a label, falling back to the built-in French only for added labels
// left blank. For a number from OriginalLabelCount up to LabelCount whose text is empty or only
// blanks, it returns the BuiltInLabels entry. Every other case, including original labels and
// out-of-range numbers, gets plainLabel's result unchanged.
QString PhraseTable::newLabel(int index) const
{
    // Original labels get no fallback, so a blank original label stays blank. Testing the range
    // first also means BuiltInLabels is indexed below only with a number inside the array;
    // negative numbers take this branch as well.
    if (index < OriginalLabelCount || index >= LabelCount)
        return plainLabel(index);
    const QString text = plainLabel(index);
    // trimmed() makes a text of only spaces or tabs count as empty. Example: label 131 loaded as "
    // " yields "Nouveau message", while "New message" is kept as it is. A loaded "-" is also kept,
    // since a dash is not blank.
    return text.trimmed().isEmpty() ? QString::fromUtf16(BuiltInLabels[index]) : text;
}

// Looks up a message's French text straight from the table, ignoring whatever phrase file is
// loaded into MessagePhrases. It returns an empty QString for a negative or too-large number and
// for any nullptr entry other than 0. Example: builtInMessage(39) gives "Le fichier %1 n'a pas pu
// être écrit.", while builtInMessage(33) and builtInMessage(-1) both give an empty string.
QString PhraseTable::builtInMessage(int index)
{
    // Index 0 is handled before the nullptr test because its table entry is nullptr. It is built
    // exactly as LoadDefaultPhrases builds it, so both give the same text for the same
    // ApplicationTitle.
    if (index == 0)
        return u"Voulez vous vraiement quitter "_s + ApplicationTitle + u'?';
    // The bounds test comes before the table is read, so BuiltInMessages is never indexed outside
    // its range; index 33 falls to the nullptr test.
    if (index < 0 || index >= MessageCount || !BuiltInMessages[index])
        return {};
    // Placeholders such as %1 are returned as they are, for the caller to fill.
    return QString::fromUtf16(BuiltInMessages[index]);
}
